/*
 * Picks an index at random in proportion to integer weights, with -1 when no index fits.
 */
#include "rules/utils.h"

namespace castaway {

std::int32_t Utils::rollWeight(std::span<const std::int32_t> ary) {
  Random& random = game().random();
  if (ary.empty()) {
    random.range(0, 0);  // made all the same, so the sequence does not depend on it
    return -1;
  }
  std::int64_t total = 0;
  bool anyNegative = false;
  for (const std::int32_t weight : ary) {
    total += weight;
    anyNegative |= weight < 0;
  }
  const std::int32_t r = drawBelow(random, total);
  // Negative weights can make the running sum fall again, so the first sum above r has to be
  // searched for in order.
  if (anyNegative) return walk(ary, r);
  std::int64_t upper = 0;
  std::size_t below = 0;
  for (const std::int32_t weight : ary) {
    upper += weight;
    // Weights 25, 50, 25 with r = 25: only the first sum is counted, giving index 1.
    below += upper <= r ? 1 : 0;
  }
  return below < ary.size() ? static_cast<std::int32_t>(below) : -1;
}

std::int32_t Utils::walk(std::span<const std::int32_t> ary, std::int32_t r) {
  std::int64_t upper = 0;
  for (std::size_t i = 0; i < ary.size(); ++i) {
    upper += ary[i];
    if (r < upper) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace castaway
