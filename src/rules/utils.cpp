#include "rules/utils.h"

#include <algorithm>
#include <cstdint>

#include "platform/game_context.h"

namespace castaway {

bool Utils::roll(float chance) {
  return game().random().value() < chance;
}

std::int32_t Utils::rollWeight(std::span<const std::int32_t> ary) {
  Random& random = game().random();
  if (ary.empty()) {
    random.range(0, 0);  // made all the same, so the sequence does not depend on it
    return -1;
  }
  std::int64_t total = 0;
  for (const std::int32_t weight : ary) total += weight;
  const std::int32_t r =
      random.range(0, static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
  std::int64_t lower = 0;
  for (std::size_t i = 0; i < ary.size(); ++i) {
    const std::int64_t upper = lower + ary[i];
    if (lower <= r && r < upper) return static_cast<std::int32_t>(i);
    lower = upper;
  }
  return -1;
}

float Utils::rollRange(const Range& range) {
  return game().random().range(range.x, range.y);
}

}  // namespace castaway
