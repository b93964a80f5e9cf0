/*
 * Fits the canvas into an output and converts between pixels, with y down from the top-left, and
 * canvas units, with y up from the centre.
 */
#include "platform/engine/canvas_view.h"

#include <algorithm>

#include "platform/engine/scene.h"

namespace castaway::engine {

CanvasView fitCanvas(int width, int height) {
  CanvasView view;
  view.width = std::max(width, 1);
  view.height = std::max(height, 1);
  // The smaller ratio lets both sides fit. A 100 x 50 canvas in 300 x 100 pixels gets scale min(3,
  // 2) = 2, left 50 and top 0.
  view.scale = std::min(static_cast<float>(view.width) / kCanvasSize.x,
                        static_cast<float>(view.height) / kCanvasSize.y);
  view.left = (static_cast<float>(view.width) - kCanvasSize.x * view.scale) * 0.5f;
  view.top = (static_cast<float>(view.height) - kCanvasSize.y * view.scale) * 0.5f;
  return view;
}

bool CanvasView::toCanvas(float px, float py, Vec2& out) const {
  const float x = (px - left) / scale - kCanvasSize.x * 0.5f;
  const float y = kCanvasSize.y * 0.5f - (py - top) / scale;
  // Set even for a point in a bar, so a drag can be followed outside the canvas.
  out = {x, y};
  return x >= -kCanvasSize.x * 0.5f && x <= kCanvasSize.x * 0.5f && y >= -kCanvasSize.y * 0.5f &&
         y <= kCanvasSize.y * 0.5f;
}

Rect CanvasView::toPixels(const Rect& c) const {
  return {left + (c.x + kCanvasSize.x * 0.5f) * scale,
          top + (kCanvasSize.y * 0.5f - (c.y + c.h)) * scale, c.w * scale, c.h * scale};
}

Rect CanvasView::canvasPixels() const {
  return {left, top, kCanvasSize.x * scale, kCanvasSize.y * scale};
}

}  // namespace castaway::engine
