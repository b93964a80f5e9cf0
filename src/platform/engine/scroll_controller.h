#pragma once

#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/node_id.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

// The pointer's side of the scroll views (scroll_view.h): a press on a view
// that turns into a drag, the glide after it, and the wheel. The engine
// hands it pointer events with their moment on the game's clock and moves
// it on after each step of that clock, so a headless run glides exactly as
// a player's screen does. Views are held by id: one destroyed mid-drag or
// mid-glide is dropped quietly.
class ScrollController {
 public:
  explicit ScrollController(Scene& scene) : scene_(scene) {}

  // A press began at `at` on `view` or on something inside it. Returns true
  // when the press caught the view gliding: the glide stops, and the press
  // is the view's (no button under it should be pressed).
  bool press(Node& view, Vec2 at, double now);
  // The pressed pointer moved. Returns true while the press is a drag: from
  // the move that takes it kDragThreshold or more from where it began, the
  // content follows the pointer (counted from where it went down).
  bool move(Vec2 at, double now);
  // The pointer let go. Returns true when it ended a drag; the view then
  // glides on at the speed of the pointer's last moves.
  bool release(Vec2 at, double now);
  // Forgets the press, leaving the content where it is.
  void cancel();
  // A press on a view is under way, and whether it has become a drag.
  bool tracking() const { return view_.value != 0; }
  bool dragging() const { return dragging_; }

  // One wheel movement over `view`: SDL's sign (positive: away from the
  // player, which shows what lies further up); fractions come from touch
  // pads. Returns whether the content moved.
  bool wheel(Node& view, float notches);

  // Moves every glide on to `now` on the game's clock.
  void advanceTo(double now);
  // Some view glides: the loop should keep drawing frames.
  bool moving() const;

 private:
  struct Sample {
    double time;
    float y;
  };
  struct Glide {
    NodeId view;
    double since;  // the moment the glide stood at last
  };

  void record(double now, float y);
  float releaseSpeed(double now) const;

  Scene& scene_;
  NodeId view_;
  Vec2 downAt_;
  float lastY_ = 0.0f;
  bool dragging_ = false;
  std::vector<Sample> samples_;
  std::vector<Glide> glides_;
};

}  // namespace castaway::engine
