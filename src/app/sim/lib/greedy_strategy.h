#pragma once

#include "app/sim/lib/strategy.h"

namespace castaway::sim {

// Draws all its money every day, whatever the mind. Eats and drinks only
// when a need is low, calms down only when mad, treats when it can, trades
// every deal it can pay and sells every supply card beyond one food and one
// water at once, at any price, for more draws.
class GreedyStrategy final : public Strategy {
 public:
  static constexpr int kLow = 30;

  std::string_view name() const override { return "greedy"; }
  Care care(const Situation& s) const override;
  MarketMove market(const Situation& s) const override;
  bool draw(const Situation& s) const override;

  static int reserve(const Situation& s, int supplyId);
};

}  // namespace castaway::sim
