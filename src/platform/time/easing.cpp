#include "platform/time/easing.h"

#include <algorithm>

namespace castaway {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float easeLinear(float t) {
  return t;
}

float easeOutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}

float easeOutBack(float t) {
  // 1 + (s + 1)(t - 1)^3 + s (t - 1)^2: starts at 0, peaks above 1 near
  // t = 0.6 and lands exactly on 1.
  const float u = t - 1.0f;
  return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
}

float applyEase(Ease ease, float t) {
  // NaN falls to 0 here as well: std::clamp keeps it, the comparison does not.
  if (!(t > 0.0f)) return 0.0f;
  t = std::min(t, 1.0f);
  switch (ease) {
    case Ease::linear:
      return easeLinear(t);
    case Ease::outCubic:
      return easeOutCubic(t);
    case Ease::outBack:
      return easeOutBack(t);
  }
  return t;
}

}  // namespace castaway
