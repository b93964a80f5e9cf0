#pragma once

namespace castaway::engine {

class Node;

// A view onto content taller than itself: the node's rectangle is the
// window, and everything under it moves up by `offset`. Offset 0 shows the
// children where the layout puts them; the largest offset brings the lowest
// edge of the content (every shown node under the view) to the view's
// bottom edge. Children are drawn and pressed only inside the view.
//
// A drag moves the content with the pointer; on release it glides on with
// the speed of the last moves, slowing exponentially, and stops hard at
// either end (no overshoot). The mouse wheel scrolls by steps. Only the
// vertical direction scrolls.
struct ScrollView {
  float offset = 0.0f;      // how far the content is moved up, 0..scrollRange
  float velocity = 0.0f;    // units per second while gliding; positive moves the content up
  float wheelStep = 60.0f;  // units per notch of the wheel
  bool inertia = true;      // off: the content stops when the pointer lets go
};

// The feel of every scroll view.
// A press that moves less than this is a tap on what lies under it; from
// this far on it is a drag, and a button it began on is not pressed.
inline constexpr float kDragThreshold = 8.0f;
// The glide's speed falls to 1/e in this time: a flick at 2000 units/s
// travels about 650 units.
inline constexpr double kGlideTimeConstant = 0.325;
// The glide ends once slower than this (units per second).
inline constexpr float kGlideStopSpeed = 10.0f;
// No glide is faster than this, whatever a jittery pointer reports.
inline constexpr float kMaxGlideSpeed = 8000.0f;
// A press on a view gliding faster than this stops it and presses nothing.
inline constexpr float kCatchSpeed = 60.0f;
// The release speed is measured over the pointer's moves in this last stretch
// of time; a pointer held still longer lets go without a glide.
inline constexpr double kVelocityWindow = 0.1;

// The nearest scroll view at or above the node, or null.
Node* enclosingScrollView(const Node& node);

// Where the content stands, and the largest offset it can take (0 when the
// content fits the view). Both are 0 for a node that is no scroll view.
float scrollOffset(const Node& view);
float scrollRange(const Node& view);

// Moves the content to an offset (clamped to 0..scrollRange) or by an amount
// (positive moves it up, showing what lies further down), at once; a glide
// under way stops. False when the node is no scroll view. After the content
// changed size, scrollBy(view, 0) brings the offset back into range.
bool scrollTo(Node& view, float offset);
bool scrollBy(Node& view, float amount);

// Sets the view gliding at `velocity` (clamped to kMaxGlideSpeed); nothing
// when it has no inertia or already stands at the end it would move to.
void startGlide(Node& view, float velocity);
// Moves a glide on by `dt` seconds: the exact path of the exponential decay,
// so any split of the same time gives the same offset. Returns whether the
// view still glides.
bool stepGlide(Node& view, double dt);

}  // namespace castaway::engine
