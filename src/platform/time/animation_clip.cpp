#include "platform/time/animation_clip.h"

#include <algorithm>

#include "platform/time/vec2.h"

namespace castaway {

float Curve::sample(double time) const {
  if (keys.empty()) return 0.0f;
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the one before it exists since time is past the first.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](double t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *after;
  const Keyframe& a = *(after - 1);
  const double span = b.time - a.time;
  if (span <= 0.0) return b.value;
  return lerp(a.value, b.value, static_cast<float>((time - a.time) / span));
}

int AnimatorAsset::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace castaway
