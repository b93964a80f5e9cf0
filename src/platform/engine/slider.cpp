/*
 * Turns pointer positions into slider values and slider values into the placement of the child
 * widgets. sliderValueAt only computes a value; setSliderValue fits it, stores it, places the fill
 * and the handle, and then runs the handlers, which therefore see the slider up to date.
 */
#include "platform/engine/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

float Slider::fraction() const {
  // Written as a negation so that NaN bounds also count as an empty range; equal bounds would
  // divide by zero.
  if (!(max > min)) return 0.0f;
  return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

float Slider::fit(float v) const {
  if (std::isnan(v)) return min;
  // std::clamp needs ordered bounds; with max below min the only value left is min.
  const float hi = std::max(min, max);
  v = std::clamp(v, min, hi);
  // The cap keeps max reachable when it is not a whole number of steps away. With range 0 to 10
  // and step 4, 9 snaps to 8, while 10 rounds to 12 and is cut to 10.
  if (step > 0.0f) v = std::min(hi, min + std::round((v - min) / step) * step);
  return v;
}

float sliderValueAt(const Node& node, Vec2 canvasPoint) {
  const Slider* slider = node.slider();
  if (slider == nullptr) return 0.0f;
  const Rect r = node.canvasRect();
  if (!(r.w > 0.0f)) return slider->value;
  const float share = std::clamp((canvasPoint.x - r.x) / r.w, 0.0f, 1.0f);
  return slider->fit(slider->min + share * (slider->max - slider->min));
}

void showSliderValue(Node& node) {
  const Slider* slider = static_cast<const Node&>(node).slider();
  if (slider == nullptr) return;
  if (!slider->fill.empty()) {
    if (Node* fill = node.find(slider->fill); fill != nullptr && fill->bar() != nullptr) {
      ValueBar& bar = *fill->bar();
      bar.min = slider->min;
      bar.max = slider->max;
      bar.value = slider->value;
    }
  }
  if (!slider->handle.empty()) {
    if (Node* handle = node.find(slider->handle)) {
      const float width = node.effectiveSize().x;
      // The handle counts from the slider's centre (its default anchor).
      const float x = (slider->fraction() - handle->anchor().x) * width;
      handle->setPosition({x, handle->position().y});
    }
  }
}

bool setSliderValue(Node& node, float value, bool notify) {
  Slider* slider = node.slider();
  if (slider == nullptr) {
    log::warning("scene: ", node.path(), " has no slider");
    return false;
  }
  const float fitted = slider->fit(value);
  const bool changed = fitted != slider->value;
  slider->value = fitted;
  showSliderValue(node);
  // True means that the slider exists, not that its value changed.
  if (!changed || !notify) return true;
  // Handlers may destroy the slider; the copy and the check keep the loop safe.
  Scene& scene = node.scene();
  const NodeId id = node.id();
  const std::vector<Slider::Handler> handlers = slider->changed;
  // Each handler gets the value fitted above, even if an earlier one has set the slider again.
  for (const Slider::Handler& handler : handlers) {
    if (!scene.alive(id)) break;
    if (handler) handler(fitted);
  }
  return true;
}

}  // namespace castaway::engine
