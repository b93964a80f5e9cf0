#pragma once

#include "platform/engine/geometry.h"

namespace castaway::engine {

// How the reference canvas sits in an output of w x h pixels: scaled to fit
// whole, centred, with bars on the two sides that are left over.
struct CanvasView {
  float scale = 1.0f;  // pixels per canvas unit
  float left = 0.0f;   // pixel x of the canvas's left edge
  float top = 0.0f;    // pixel y of the canvas's top edge
  int width = 0;       // output size in pixels
  int height = 0;

  // Output pixel to canvas point; false when the pixel lies in a bar.
  bool toCanvas(float px, float py, Vec2& out) const;
  // Canvas rectangle to pixels (x, y of the top-left corner, y down).
  Rect toPixels(const Rect& canvas) const;
  // The canvas itself in pixels.
  Rect canvasPixels() const;
};

CanvasView fitCanvas(int width, int height);

}  // namespace castaway::engine
