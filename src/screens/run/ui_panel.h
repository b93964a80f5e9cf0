#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"
#include "platform/time/owner.h"
#include "screens/run/connections.h"
#include "screens/run/i_ui_panel.h"
#include "screens/run/panel_motion.h"
#include "screens/run/panel_operations.h"

namespace castaway {

class AlertStack;

// What the panels share: the root they drive, their one-time set-up, their
// named operations and the movements their layout describes.
//
// open() and close() play the layout's movements "open" and "close"; a
// controller adds what is not movement (particles, dialogs) around them.
// close() also releases what the panel registered while open.
//
// A panel's set-up (start) runs once, the first time the panel is active:
// for a panel active at start-up when the main scene starts it, otherwise
// after its first open and initData.
class UIPanel : public I_UIPanel {
 public:
  UIPanel(engine::Scene& scene, engine::NodeId root);
  UIPanel(const UIPanel&) = delete;
  UIPanel& operator=(const UIPanel&) = delete;

  engine::Node* content() override;
  void open() override;
  void close() override;
  // refresh(), then the set-up if this is the first time the panel is active.
  void initData() final;

  // Asks the layout for the nodes the panel drives and registers its button
  // handlers and its operations; every panel offers "closeObj" for its
  // sub-dialogs.
  virtual void bind(engine::LayoutBinder& binder);
  // Reads the movements and animators of the panel's layout `file` and
  // checks that each movement and animator the controller names is there.
  std::vector<engine::LayoutIssue> bindMotion(const std::string& file);
  // Runs the set-up now if the panel is active and has not set up yet.
  void startIfActive();
  bool started() const { return started_; }

  // What the panel's data drives: its operations (called by clip events),
  // its movements and animators.
  const PanelOperations& operations() const { return operations_; }
  const PanelMotion& motion() const { return motion_; }
  PanelMotion& motion() { return motion_; }
  // What the panel holds while open and for its life (see whileOpen()).
  const Connections& heldWhileOpen() const { return whileOpen_; }
  const Connections& heldForLife() const { return forLife_; }

 protected:
  // Fills the panel from the current state (initData).
  virtual void refresh() {}
  // One-time set-up.
  virtual void start() {}
  // The movements the controller plays by name; the layout must have each.
  virtual std::vector<std::string> movementsNeeded() const { return {"open", "close"}; }
  // The animators the controller reaches by name; the layout must declare each.
  virtual std::vector<std::string> animatorsNeeded() const { return {}; }

  // Offers an operation by name to the panel's clips.
  void operation(std::string name, std::function<void()> run);
  bool playMovement(std::string_view name) { return motion_.play(name); }
  AnimationController* animator(std::string_view name) const { return motion_.animator(name); }

  engine::Scene& scene() const { return scene_; }
  engine::NodeId rootId() const { return root_; }
  // The panel's root, made from its layout: used directly.
  engine::BoundNode root() const { return {scene_, root_}; }
  // A node that may rightly be missing (made on first use, given as a
  // handler's argument): null when it is.
  engine::Node* node(engine::NodeId id) const { return scene_.find(id); }
  // Owner of the panel's movements and of calls that must end with it.
  Owner owner() const { return lifetime_.owner(); }
  // What the panel listens to, the delayed calls and the key handlers it
  // registers: those made while it is open go when it closes (close()
  // releases them), those of its whole life when it goes. Neither close
  // nor a destructor lists them again.
  Connections& whileOpen() { return whileOpen_; }
  Connections& forLife() { return forLife_; }
  const Connections& whileOpen() const { return whileOpen_; }
  const Connections& forLife() const { return forLife_; }

  // The main scene's alert stack (null outside a main scene), and a message
  // on it that belongs to this panel: shown while the panel is current.
  AlertStack* alerts() const;
  engine::NodeId raiseAlert(std::string_view info, std::function<void()> act);

  // The button click effect, when the sound player exists.
  static void playButtonSound();
  // The sound of a press that cannot act now (after its click), as the
  // refusal's notice appears.
  static void playRefusalSound();

 private:
  engine::Scene& scene_;
  engine::NodeId root_;
  bool started_ = false;
  Lifetime lifetime_;
  PanelOperations operations_;
  PanelMotion motion_;
  // Last, so they go first: nothing they hold reaches a panel half gone.
  Connections forLife_;
  Connections whileOpen_;
};

}  // namespace castaway
