/*
 * Turns pointer and wheel events into scrolling of one pressed view at a time, with any glides
 * kept in a separate list. press records the start, move decides when the press becomes a drag,
 * and release turns the recent samples into a speed and adds a glide, which advanceTo then steps
 * until it ends. cancel clears the press but not the glides.
 */
#include "platform/engine/scroll_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scroll_view.h"

namespace castaway::engine {

bool ScrollController::press(Node& view, Vec2 at, double now) {
  cancel();
  const ScrollView* state = static_cast<const Node&>(view).scroll();
  if (state == nullptr) return false;
  // Read before startGlide below replaces the speed; afterwards a caught glide could not be told
  // from a view at rest.
  const bool caught = std::abs(state->velocity) > kCatchSpeed;
  startGlide(view, 0.0f);  // a finger on the content holds it
  std::erase_if(glides_, [&view](const Glide& g) { return g.view == view.id(); });
  view_ = view.id();
  downAt_ = at;
  lastY_ = at.y;
  samples_.push_back(Sample{now, at.y});
  return caught;
}

bool ScrollController::move(Vec2 at, double now) {
  if (!tracking()) return false;
  Node* view = scene_.find(view_);
  if (view == nullptr) {
    cancel();
    return false;
  }
  // Only the scrolling direction counts: a sideways wobble stays a tap.
  if (!dragging_ && std::abs(at.y - downAt_.y) >= kDragThreshold) dragging_ = true;
  if (!dragging_) return false;
  // lastY_ still holds the press position on the first dragging move, so the distance covered
  // before the threshold is not lost.
  scrollBy(*view, at.y - lastY_);
  lastY_ = at.y;
  record(now, at.y);
  return true;
}

bool ScrollController::release(Vec2 at, double now) {
  if (!tracking()) return false;
  // The release point counts as a last move, so it can still start a drag, and it adds a sample at
  // the moment of release.
  move(at, now);
  const bool dragged = dragging_;
  Node* view = scene_.find(view_);
  if (dragged && view != nullptr) {
    startGlide(*view, releaseSpeed(now));
    if (static_cast<const Node*>(view)->scroll()->velocity != 0.0f) {
      glides_.push_back(Glide{view->id(), now});
    }
  }
  cancel();
  return dragged;
}

void ScrollController::cancel() {
  view_ = NodeId{};
  dragging_ = false;
  samples_.clear();
}

bool ScrollController::wheel(Node& view, float notches) {
  const ScrollView* state = static_cast<const Node&>(view).scroll();
  if (state == nullptr || !std::isfinite(notches)) return false;
  const float before = state->offset;
  std::erase_if(glides_, [&view](const Glide& g) { return g.view == view.id(); });
  // state points at the live view, so the offset read after this call is the new one; at an end of
  // the content it may equal the old one.
  scrollBy(view, -notches * state->wheelStep);
  return state->offset != before;
}

void ScrollController::advanceTo(double now) {
  // A view destroyed since the last step is dropped.
  std::erase_if(glides_, [this, now](Glide& glide) {
    Node* view = scene_.find(glide.view);
    if (view == nullptr) return true;
    const double dt = now - glide.since;
    // Each glide keeps its own moment, so one begun between two steps advances only by its own
    // share.
    glide.since = std::max(glide.since, now);
    return !stepGlide(*view, dt);
  });
}

bool ScrollController::moving() const {
  return std::any_of(glides_.begin(), glides_.end(), [this](const Glide& glide) {
    const Node* view = scene_.find(glide.view);
    return view != nullptr && view->scroll() != nullptr && view->scroll()->velocity != 0.0f;
  });
}

void ScrollController::record(double now, float y) {
  samples_.push_back(Sample{now, y});
  std::erase_if(samples_, [now](const Sample& s) { return s.time < now - kVelocityWindow; });
}

float ScrollController::releaseSpeed(double now) const {
  const auto first = std::find_if(samples_.begin(), samples_.end(), [now](const Sample& s) {
    return s.time >= now - kVelocityWindow;
  });
  if (first == samples_.end()) return 0.0f;
  const Sample& last = samples_.back();
  const double span = last.time - first->time;
  // A pointer that rested before letting go leaves only the release sample in the window, so the
  // span is 0 and no glide starts. Otherwise 30 units in 0.05 s give a speed of 600.
  if (span < 1e-4) return 0.0f;
  return static_cast<float>((last.y - first->y) / span);
}

}  // namespace castaway::engine
