/*
 * Keeps a view's offset within its range and runs the glide that follows a drag. The range is not
 * stored: scrollRange walks the children on each call, so it follows changes in the content.
 * scrollBy goes through scrollTo, which ends a glide before it moves the content. startGlide only
 * records a velocity; repeated stepGlide calls turn it into movement until it reaches 0.
 */
#include "platform/engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/node.h"

namespace castaway::engine {

namespace {

// The view's state, read without marking the scene as changed.
const ScrollView* scrollViewOf(const Node& node) {
  return node.scroll();
}

// The lowest edge of the shown nodes at and under `node`, in the frame the
// placement maps to.
void lowestEdge(const Node& node, const Placement& placement, float& lowest) {
  // A node that is not shown ends the walk, so its children add nothing to the range even when
  // they are active themselves.
  if (!node.active() || node.isTemplate()) return;
  lowest = std::min(lowest, placement.apply(node.localRect()).y);
  for (const Node* child : node.children()) {
    lowestEdge(*child, placement.then(node.childOrigin(*child), child->scale()), lowest);
  }
}

bool setOffset(Node& view, float offset) {
  const ScrollView* state = scrollViewOf(view);
  if (state == nullptr) return false;
  // Writing only on a difference keeps an unchanged offset from marking the scene as changed.
  if (state->offset != offset) view.scroll()->offset = offset;
  return true;
}

void stop(Node& view) {
  const ScrollView* state = scrollViewOf(view);
  if (state != nullptr && state->velocity != 0.0f) view.scroll()->velocity = 0.0f;
}

}  // namespace

Node* enclosingScrollView(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent()) {
    if (n->scroll() != nullptr) return const_cast<Node*>(n);
  }
  return nullptr;
}

float scrollOffset(const Node& view) {
  const ScrollView* state = scrollViewOf(view);
  return state != nullptr ? state->offset : 0.0f;
}

float scrollRange(const Node& view) {
  const ScrollView* state = scrollViewOf(view);
  if (state == nullptr) return 0.0f;
  // The children as they stand at offset 0, in the view's own frame.
  const Rect window = view.localRect();
  // Starting at the window's bottom edge makes the range 0 for content that ends above it. With
  // the bottom at -100 and the lowest child edge at -250, the range is 150.
  float lowest = window.y;
  for (const Node* child : view.children()) {
    // Taking the current offset out again makes the range the same wherever the content stands.
    const Vec2 origin = view.childOrigin(*child) - Vec2{0.0f, state->offset};
    lowestEdge(*child, Placement{}.then(origin, child->scale()), lowest);
  }
  return std::max(0.0f, window.y - lowest);
}

bool scrollTo(Node& view, float offset) {
  if (scrollViewOf(view) == nullptr) return false;
  stop(view);
  // std::clamp would pass a NaN through, so anything not finite, infinity included, goes to the
  // top.
  if (!std::isfinite(offset)) offset = 0.0f;
  return setOffset(view, std::clamp(offset, 0.0f, scrollRange(view)));
}

bool scrollBy(Node& view, float amount) {
  // Counts as no movement; left in, it would make the sum non-finite and scrollTo would jump to
  // the top.
  if (!std::isfinite(amount)) amount = 0.0f;
  return scrollTo(view, scrollOffset(view) + amount);
}

void startGlide(Node& view, float velocity) {
  const ScrollView* state = scrollViewOf(view);
  if (state == nullptr) return;
  if (!state->inertia || !std::isfinite(velocity) || std::abs(velocity) <= kGlideStopSpeed) {
    stop(view);
    return;
  }
  const float range = scrollRange(view);
  if ((velocity < 0.0f && state->offset <= 0.0f) || (velocity > 0.0f && state->offset >= range)) {
    stop(view);
    return;
  }
  view.scroll()->velocity = std::clamp(velocity, -kMaxGlideSpeed, kMaxGlideSpeed);
}

bool stepGlide(Node& view, double dt) {
  const ScrollView* state = scrollViewOf(view);
  if (state == nullptr || state->velocity == 0.0f) return false;
  // A zero, negative or NaN step moves nothing, but the glide is still under way.
  if (!(dt > 0.0)) return true;
  const double v = state->velocity;
  const double speed = std::abs(v);
  if (speed <= kGlideStopSpeed) {
    stop(view);
    return false;
  }
  // v(t) = v0 * exp(-t / T) reaches the stop speed at tStop; the way
  // travelled by then is the integral v0 * T * (1 - exp(-t / T)).
  const double tStop = kGlideTimeConstant * std::log(speed / kGlideStopSpeed);
  // A step longer than the rest of the glide covers only the way up to tStop.
  const double t = std::min(dt, tStop);
  const double decay = std::exp(-t / kGlideTimeConstant);
  const double travelled = v * kGlideTimeConstant * (1.0 - decay);
  const float range = scrollRange(view);
  const double wanted = static_cast<double>(state->offset) + travelled;
  const float offset = static_cast<float>(std::clamp(wanted, 0.0, static_cast<double>(range)));
  setOffset(view, offset);
  // Judged on the unclamped position, so reaching or passing an end stops the glide; with a range
  // of 0 it stops at once.
  const bool atEnd = wanted <= 0.0 || wanted >= range;
  const bool stopped = atEnd || t >= tStop;
  view.scroll()->velocity = stopped ? 0.0f : static_cast<float>(v * decay);
  return !stopped;
}

}  // namespace castaway::engine
