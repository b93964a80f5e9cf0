/*
 * Builds the screens' tweens as plain data; the motion scale is read once, while a move or
 * scale-in is built, so changing the setting later leaves tweens already built at their old
 * length. With reduced motion, 0.5 s becomes 0.1 s.
 */
#include "platform/time/tween_presets.h"

#include <algorithm>
#include <utility>

#include "platform/time/motion_scale.h"

namespace castaway {

namespace {

// Within [0, 1]; not-a-number counts as 0.
float unit(float v) {
  // Not-a-number fails the comparison and gives 0; std::min alone would let it through.
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// Wraps the setter so that an overshooting curve cannot push the value out
// of [0, 1].
FloatProperty clampedToUnit(FloatProperty property) {
  // An empty setter stays empty; wrapped, it would look set and throw when called.
  if (property.set) {
    property.set = [set = std::move(property.set)](float v) { set(unit(v)); };
  }
  return property;
}

}  // namespace

Tween localMove(Owner target, Vec2Property position, Vec2 to, double seconds, Ease ease) {
  return tweenTo(std::move(target), std::move(position), to, scaledMotion(seconds), ease);
}

Tween scaleFrom(Owner target, Vec2Property scale, Vec2 from, Vec2 to, double seconds, Ease ease) {
  return tweenFromTo(std::move(target), std::move(scale), from, to, scaledMotion(seconds), ease);
}

Tween scaleFrom(Owner target, Vec2Property scale, Vec2 from, double seconds, Ease ease) {
  return tweenFrom(std::move(target), std::move(scale), from, scaledMotion(seconds), ease);
}

Tween fadeAlpha(Owner target, FloatProperty alpha, float to, double seconds, Ease ease) {
  // The end is clamped too: 1.5 becomes 1, so the curve does not reach the limit early.
  return tweenTo(std::move(target), clampedToUnit(std::move(alpha)), unit(to), seconds, ease);
}

Tween fadeVolume(Owner target, FloatProperty volume, float to, double seconds, Ease ease) {
  return tweenTo(std::move(target), clampedToUnit(std::move(volume)), unit(to), seconds, ease);
}

Tween barValue(Owner target, FloatProperty value, float to, double seconds, Ease ease) {
  return tweenTo(std::move(target), std::move(value), to, seconds, ease);
}

}  // namespace castaway
