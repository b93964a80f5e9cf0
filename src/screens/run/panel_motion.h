#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "platform/time/animation_controller.h"
#include "platform/time/owner.h"
#include "platform/time/tween_runner.h"
#include "screens/run/panel_movement.h"
#include "screens/run/panel_operations.h"

namespace castaway {

// What a panel's layout says about how it moves, bound to the panel's nodes:
// its movements by name (props "movements") and its animators (props
// "animators": animation clip files of assets/animations bound to a node by
// path, whose events call the panel's operations by name). The controller
// names the movement; the data says what it is.
//
// Playing a movement stops, without their endings, the panel's earlier
// movements still running that tween any of the same node properties: a
// close still sliding away must not hide a panel opened again. Steps before
// the first step that holds (a tween or a pause) run at once, inside play().
class PanelMotion {
 public:
  PanelMotion(engine::Scene& scene, engine::NodeId root, Owner owner,
              const PanelOperations& operations);
  PanelMotion(const PanelMotion&) = delete;
  PanelMotion& operator=(const PanelMotion&) = delete;

  // Reads the root's props; every problem names `file` (the panel's layout)
  // or the clip file, and the node path. What is bad is left out. Clip
  // files are read from `clipsDir`, assets/animations when empty.
  std::vector<engine::LayoutIssue> load(const std::string& file, const std::string& clipsDir = {});

  bool hasMovement(std::string_view name) const;
  const Movement* movement(std::string_view name) const;
  // Plays a movement; false, logged, when the layout has none of that name.
  bool play(std::string_view name);
  // A movement of this panel is still running.
  bool isMoving() const;

  // The animator the layout declares by that name; null when there is none.
  AnimationController* animator(std::string_view name) const;

 private:
  struct Bound {
    MovementStep step;
    engine::BoundNode node;                         // for steps with a path
    std::shared_ptr<AnimationController> animator;  // for play
  };
  struct BoundMovement {
    Movement data;
    std::vector<Bound> steps;
  };
  struct NamedAnimator {
    std::string name;
    std::shared_ptr<AnimationController> controller;
  };
  // A tween key: a node and the kind of property a step tweens.
  struct Target {
    engine::NodeId node;
    MovementStep::Kind kind;
    bool operator==(const Target&) const = default;
  };
  struct Running {
    int movement;  // which play() started it
    std::vector<Target> targets;
    TweenHandle handle;
  };

  void loadAnimators(const nlohmann::json& animators, const std::string& file,
                     const std::string& clipsDir, std::vector<engine::LayoutIssue>& issues);
  void bindMovement(Movement movement, const std::string& file,
                    std::vector<engine::LayoutIssue>& issues);
  void runNow(const Bound& step, int movement, const std::vector<Target>& targets);
  Tween tweenOf(const Bound& step) const;
  std::string rootPath() const;

  engine::Scene& scene_;
  engine::NodeId root_;
  Owner owner_;
  const PanelOperations& operations_;
  std::vector<BoundMovement> movements_;
  std::vector<NamedAnimator> animators_;
  std::vector<Running> running_;
  int plays_ = 0;
};

}  // namespace castaway
