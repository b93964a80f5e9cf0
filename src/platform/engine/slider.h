#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/widgets.h"

namespace castaway::engine {

class Node;

// A horizontal slider: a value in [min, max] that the player sets by
// pressing the slider and dragging along it. A press anywhere on it moves
// the value to that point, and the value follows the pointer, also past
// either end, until it is let go. It draws nothing of its own: it places
// its children, a value bar (`fill`) that shows the value and a knob
// (`handle`) centred over the value's point.
struct Slider {
  using Handler = std::function<void(float value)>;

  float value = 0.0f;
  float min = 0.0f;
  float max = 1.0f;
  float step = 0.0f;  // 0: any value; else values snap to min + n * step
  bool pressable = true;
  std::string fill;              // path of a child with a value bar
  std::string handle;            // path of a child moved to the value's point
  std::vector<Handler> changed;  // run after each change the player makes
  std::vector<HandlerRef> layoutHandlers;

  // The value as a share of the range, 0 to 1 (0 for an empty range).
  float fraction() const;
  // `v` within the range and snapped to the step; not a number is min.
  float fit(float v) const;
};

// The value a press at `canvasPoint` means on the slider of `node`: the
// point's share of the way across the node's rectangle on the canvas. The
// node's value when it has no slider.
float sliderValueAt(const Node& node, Vec2 canvasPoint);

// Sets the slider's value (fitted to its range and step) and places its
// fill and handle. When the value changed and `notify` holds, the change
// handlers run with it. Returns false when the node has no slider.
bool setSliderValue(Node& node, float value, bool notify = true);

// Places the fill and the handle for the value the slider holds (after a
// layout has set it).
void showSliderValue(Node& node);

}  // namespace castaway::engine
