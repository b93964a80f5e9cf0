#pragma once

#include "platform/time/vec2.h"

namespace castaway::engine {

// Points and extents are the time layer's Vec2 (layout units), so tweens
// move nodes without conversions. Scales multiply component by component.
constexpr Vec2 mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// An axis-aligned rectangle by its lower-left corner and its size (y up).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

// Where a node sits in canvas space: canvas point = offset + scale * local point.
// Nodes do not rotate, so an offset and a scale are all a placement needs.
struct Placement {
  Vec2 offset;
  Vec2 scale{1.0f, 1.0f};

  constexpr Vec2 apply(Vec2 local) const { return offset + mul(scale, local); }
  constexpr Placement then(Vec2 localOffset, Vec2 localScale) const {
    return {apply(localOffset), mul(scale, localScale)};
  }
  constexpr Rect apply(const Rect& local) const {
    const Vec2 a = apply(Vec2{local.x, local.y});
    const Vec2 b = apply(Vec2{local.x + local.w, local.y + local.h});
    const float x0 = a.x < b.x ? a.x : b.x;
    const float y0 = a.y < b.y ? a.y : b.y;
    const float dx = a.x < b.x ? b.x - a.x : a.x - b.x;
    const float dy = a.y < b.y ? b.y - a.y : a.y - b.y;
    return {x0, y0, dx, dy};
  }
};

}  // namespace castaway::engine
