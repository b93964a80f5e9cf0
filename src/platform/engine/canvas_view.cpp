#include "platform/engine/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace castaway::engine {

CanvasShape shapeCanvas(float width, float height, SafeInsets insets) {
  width = std::max(width, 1.0f);
  height = std::max(height, 1.0f);
  const auto clean = [](float inset) { return std::max(inset, 0.0f); };
  insets = {clean(insets.top), clean(insets.right), clean(insets.bottom), clean(insets.left)};
  // Insets that would leave less than half the window are taken for nonsense.
  if (insets.left + insets.right > width * 0.5f || insets.top + insets.bottom > height * 0.5f) {
    insets = {};
  }
  const float safeW = width - insets.left - insets.right;
  const float safeH = height - insets.top - insets.bottom;
  const float ratio = safeH / safeW;

  CanvasShape shape;
  if (ratio >= kDesignSize.y / kDesignSize.x) {
    shape.frame = {kDesignSize.x, std::min(kDesignSize.x * ratio, kTallestFrame.y)};
  } else {
    shape.frame = {std::min(kDesignSize.y / ratio, kWidestFrame.x), kDesignSize.y};
  }
  // Hundredths of a unit: a 9:16 window gets the design size exactly, not
  // one a rounding error away from it.
  shape.frame = {std::round(shape.frame.x * 100.0f) / 100.0f,
                 std::round(shape.frame.y * 100.0f) / 100.0f};
  const float scale = std::min(safeW / shape.frame.x, safeH / shape.frame.y);
  // The frame's centre, the canvas origin, in window pixels.
  const float cx = insets.left + safeW * 0.5f;
  const float cy = insets.top + safeH * 0.5f;
  shape.screen = {-cx / scale, (cy - height) / scale, width / scale, height / scale};
  return shape;
}

CanvasView viewCanvas(const Rect& screen, int width, int height) {
  CanvasView view;
  view.width = std::max(width, 1);
  view.height = std::max(height, 1);
  const float w = std::max(screen.w, 1.0f);
  const float h = std::max(screen.h, 1.0f);
  view.scale = std::min(static_cast<float>(view.width) / w, static_cast<float>(view.height) / h);
  // Centred when the output's shape differs a little from the screen's.
  const float padX = (static_cast<float>(view.width) - w * view.scale) * 0.5f;
  const float padY = (static_cast<float>(view.height) - h * view.scale) * 0.5f;
  view.left = padX - screen.x * view.scale;
  view.top = padY + (screen.y + h) * view.scale;
  return view;
}

bool CanvasView::toCanvas(float px, float py, Vec2& out) const {
  out = {(px - left) / scale, (top - py) / scale};
  return px >= 0.0f && py >= 0.0f && px <= static_cast<float>(width) &&
         py <= static_cast<float>(height);
}

Rect CanvasView::toPixels(const Rect& c) const {
  return {left + c.x * scale, top - (c.y + c.h) * scale, c.w * scale, c.h * scale};
}

Rect CanvasView::outputPixels() const {
  return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace castaway::engine
