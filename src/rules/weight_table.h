#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/random.h"
#include "rules/utils.h"

namespace castaway {

// A weighted pick over a table of N weights that seldom change, such as
// the draw's twelve card weights: the same answer as Utils::rollWeight,
// from the same one draw of the source, but the running sums are kept from
// one pick to the next for as long as the weights stay those they were
// summed from. A table with a negative weight, or whose total passes the
// int32 range, is picked by Utils::rollWeight itself.
template <std::size_t N>
class WeightTable {
 public:
  std::int32_t pick(Random& random, const std::array<std::int32_t, N>& weights) {
    if (!summed_ || changed(weights)) sum(weights);
    if (!plain_) return Utils::rollWeight(random, weights);
    const std::int32_t r = random.range(0, total_);
    // The index is the number of running sums at or below r (see Utils).
    // The sums never fall, so they are counted by halving: log2 steps
    // without a branch on r, over sums padded above any r.
    const std::size_t below = countAtOrBelow<kPadded / 2>(r, 0);
    return below < N ? static_cast<std::int32_t>(below) : -1;
  }

 private:
  // One halving step, then the next, unrolled.
  template <std::size_t Step>
  std::size_t countAtOrBelow(std::int32_t r, std::size_t below) const {
    if constexpr (Step == 0) {
      return below;
    } else {
      below += uppers_[below + Step - 1] <= r ? Step : 0;
      return countAtOrBelow<Step / 2>(r, below);
    }
  }

  // Whether any weight differs from those summed. Compilers expand a
  // memcmp of a fixed size against 0 into a few word compares, with no call
  // and no branch per weight.
  bool changed(const std::array<std::int32_t, N>& weights) const {
    return std::memcmp(weights.data(), weights_.data(), sizeof weights) != 0;
  }

  void sum(const std::array<std::int32_t, N>& weights) {
    weights_ = weights;
    summed_ = true;
    plain_ = true;
    std::int64_t upper = 0;
    for (std::size_t i = 0; i < N; ++i) {
      plain_ = plain_ && weights[i] >= 0;
      upper += weights[i];
      // Past int32, the sums are not kept: such a table goes the general way.
      if (upper > std::numeric_limits<std::int32_t>::max()) plain_ = false;
      uppers_[i] = plain_ ? static_cast<std::int32_t>(upper) : 0;
    }
    total_ = plain_ ? static_cast<std::int32_t>(upper) : 0;
  }

  // The least power of two above N, for the halving count: at least one
  // padding sum stays above r, so a count of all N (a table of zeros, whose
  // pick is -1) can still be told.
  static constexpr std::size_t kPadded = [] {
    std::size_t n = 1;
    while (n <= N) n *= 2;
    return n;
  }();

  std::array<std::int32_t, N> weights_{};
  // The running sums; past N, the int32 maximum, which r never reaches.
  std::array<std::int32_t, kPadded> uppers_ = [] {
    std::array<std::int32_t, kPadded> a{};
    a.fill(std::numeric_limits<std::int32_t>::max());
    return a;
  }();
  std::int32_t total_ = 0;
  bool summed_ = false;
  bool plain_ = false;
};

}  // namespace castaway
