#pragma once

#include "platform/engine/geometry.h"

namespace castaway::engine {

// The canvas every layout is made for: 450 x 800 units, origin at the
// centre, y up (a 9:16 phone).
inline constexpr Vec2 kDesignSize{450.0f, 800.0f};
// How far the frame grows with the window's shape: up to 450 x 1050 on a
// tall phone (9:21), up to 600 x 800 on a wide one (3:4).
inline constexpr Vec2 kTallestFrame{450.0f, 1050.0f};
inline constexpr Vec2 kWidestFrame{600.0f, 800.0f};

// What a notch, a rounded corner or a home indicator takes from each edge of
// the window, in window pixels; all zero on a desktop.
struct SafeInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  friend constexpr bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

// Where the canvas lies in a window, in canvas units.
//
// The frame is the rectangle the layouts fill (the scene's root), centred on
// the origin: 450 x 800 on a 9:16 window, taller (450 wide) on a taller one,
// wider (800 high) on a wider one, up to kTallestFrame and kWidestFrame. It
// fits the window's safe area whole and sits in its middle, so what a layout
// pins to the frame's top and bottom edges stays clear of a notch and a home
// indicator. The screen is the whole window: the insets, and the bands
// beside a frame that reached its limit (a landscape window), lie outside
// the frame but on the screen, where full-screen backgrounds still reach.
struct CanvasShape {
  Vec2 frame = kDesignSize;
  Rect screen{-kDesignSize.x * 0.5f, -kDesignSize.y * 0.5f, kDesignSize.x, kDesignSize.y};
  friend constexpr bool operator==(const CanvasShape&, const CanvasShape&) = default;
};

// The shape of the canvas in a window of `width` x `height` pixels with
// those insets. Insets that leave no room are ignored.
CanvasShape shapeCanvas(float width, float height, SafeInsets insets = {});

// How the screen sits in an output of w x h pixels: scaled to fill it (a
// shape made for that output fills it exactly), centred.
struct CanvasView {
  float scale = 1.0f;  // pixels per canvas unit
  float left = 0.0f;   // pixel x of canvas x 0
  float top = 0.0f;    // pixel y of canvas y 0
  int width = 0;       // output size in pixels
  int height = 0;

  // Output pixel to canvas point; false when the pixel lies outside the output.
  bool toCanvas(float px, float py, Vec2& out) const;
  // Canvas rectangle to pixels (x, y of the top-left corner, y down).
  Rect toPixels(const Rect& canvas) const;
  // The whole output, in pixels.
  Rect outputPixels() const;
};

CanvasView viewCanvas(const Rect& screen, int width, int height);

}  // namespace castaway::engine
