#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "platform/context/game_context.h"

namespace castaway {

// A range of floats (x, y); a roll in it may give either end.
struct Range {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const Range&) const = default;
};

// The chance operations every rule of a run rests on, over the current
// game's random source. They run many times a simulated day, so they are
// inline, and the weighted pick has a form for a fixed-size array (the
// draw's twelve weights, the market's three) that is unrolled in full.
struct Utils {
  // True when a uniform float from the closed range [0, 1] is below chance:
  // 0 or less never succeeds, above 1 always does.
  static bool roll(float chance) { return roll(game().random(), chance); }

  // A weighted pick: the index whose interval holds a uniform integer drawn
  // from [0, sum of weights), or -1 when none does (an empty array, all
  // weights 0). The integer is drawn in every case.
  static std::int32_t rollWeight(std::span<const std::int32_t> ary);
  template <std::size_t N>
  static std::int32_t rollWeight(const std::array<std::int32_t, N>& ary) {
    return rollWeight(game().random(), ary);
  }

  // The same operations on a given source: a rule that makes many draws in
  // a row may draw them from a copy of the game's source, which the compiler
  // can keep in registers, and hand the copy back afterwards, so that the
  // sequence is the game's own.
  static bool roll(Random& random, float chance) { return random.value() < chance; }
  template <std::size_t N>
  static std::int32_t rollWeight(Random& random, const std::array<std::int32_t, N>& ary) {
    return pickFixed(random, ary, std::make_index_sequence<N>{});
  }

  // A uniform float between the ends of a range, both ends possible.
  static float rollRange(const Range& range) { return rollRange(game().random(), range); }
  static float rollRange(Random& random, const Range& range) {
    return random.range(range.x, range.y);
  }

 private:
  // How both forms find the index of r: r is never below the lower end of
  // the index looked at, since it is at least 0, the first lower end, and
  // the walk only moves on when r is at or above an upper end, the next
  // lower end. So only upper ends are compared. With no negative weight (the
  // rules never make one) they only grow, and the first one above r comes
  // after all those at or below it: counting those finds the index without
  // a branch on the random r.
  static std::int32_t drawBelow(Random& random, std::int64_t total) {
    return random.range(0, static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
  }
  static std::int32_t walk(std::span<const std::int32_t> ary, std::int32_t r);

  template <std::size_t N, std::size_t... I>
  static std::int32_t pickFixed(Random& random, const std::array<std::int32_t, N>& ary,
                                std::index_sequence<I...>) {
    if constexpr (N == 0) {
      random.range(0, 0);  // made all the same, so the sequence does not depend on it
      return -1;
    } else {
      const std::int64_t total = (std::int64_t{0} + ... + std::int64_t{ary[I]});
      const bool anyNegative = (false || ... || (ary[I] < 0));
      const std::int32_t r = drawBelow(random, total);
      if (anyNegative) return walk(ary, r);
      std::int64_t upper = 0;
      std::size_t below = 0;
      ((upper += ary[I], below += upper <= r ? 1 : 0), ...);
      return below < N ? static_cast<std::int32_t>(below) : -1;
    }
  }
};

// Float to integer as the rules convert: toward zero (8.97 gives 8, -2.5
// gives -2). Values beyond int32 stop at its ends; NaN gives 0.
inline std::int32_t truncToInt(float v) {
  if (!(v == v)) return 0;
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The one rounding of the rules: to the nearest integer, exact halves to the
// even neighbour (2.5 gives 2, 3.5 gives 4), whatever the FPU's mode.
inline std::int32_t roundHalfEven(float v) {
  // Below 2^23 in size a float converts to an integer exactly, which gives
  // the floor without a library call; larger ones and NaN take std::floor.
  float lower;
  if (std::fabs(v) < 8388608.0f) {
    lower = static_cast<float>(static_cast<std::int32_t>(v));
    if (lower > v) lower -= 1.0f;
  } else {
    lower = std::floor(v);
  }
  const float diff = v - lower;
  float rounded = lower;
  if (diff > 0.5f) {
    rounded = lower + 1.0f;
  } else if (diff == 0.5f) {
    rounded = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
  }
  return truncToInt(rounded);
}

}  // namespace castaway
