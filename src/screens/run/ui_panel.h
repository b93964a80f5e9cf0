#pragma once

#include <functional>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"
#include "platform/time/owner.h"
#include "platform/time/tween_runner.h"
#include "platform/time/vec2.h"
#include "screens/run/i_ui_panel.h"

namespace castaway {

// What the six panels share: the root they drive, their one-time set-up and
// the root's movements.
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
  // refresh(), then the set-up if this is the first time the panel is active.
  void initData() final;

  // Asks the layout for the nodes the panel drives and registers its button
  // handlers; every panel offers "closeObj" for its sub-dialogs.
  virtual void bind(engine::LayoutBinder& binder);
  // Runs the set-up now if the panel is active and has not set up yet.
  void startIfActive();
  bool started() const { return started_; }

 protected:
  // Fills the panel from the current state (initData).
  virtual void refresh() {}
  // One-time set-up.
  virtual void start() {}

  engine::Scene& scene() const { return scene_; }
  engine::NodeId rootId() const { return root_; }
  engine::Node* node(engine::NodeId id) const { return scene_.find(id); }
  void setShown(engine::NodeId id, bool shown) const;
  // Owner of the panel's delayed calls.
  Owner owner() const { return lifetime_.owner(); }

  // Slides the root to `to` over half a second, linearly, then runs `then`.
  // A movement of the root still running stops first, without its ending:
  // a close that is still sliding away must not hide a panel opened again.
  void slideRoot(Vec2 to, std::function<void()> then = {});
  // Slides the root below the screen and hides it when it gets there.
  void slideAwayAndHide();
  // Stops the root's movement where it is, without its ending.
  void stopRootMoves() { move_.kill(); }
  // The button click effect, when the sound player exists.
  static void playButtonSound();

 private:
  engine::Scene& scene_;
  engine::NodeId root_;
  bool started_ = false;
  TweenHandle move_;
  Lifetime lifetime_;
};

}  // namespace castaway
