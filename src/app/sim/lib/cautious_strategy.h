#pragma once

#include "app/sim/lib/strategy.h"

namespace castaway::sim {

// Keeps every need high: treats at once, eats, drinks and calms down as soon
// as a card would not be wasted, keeps a small stock of supplies, trades
// rank cards for whatever is short (or for a card worth its base price),
// sells the surplus when the price is at least the base price (anything on
// the last day of a trade run), and draws while it has money and a bad card
// cannot push the mind near madness.
class CautiousStrategy final : public Strategy {
 public:
  // Needs at or below these are topped up: the largest gain of one card
  // then still fits under 100.
  static constexpr int kEatAt = 91;
  static constexpr int kDrinkAt = 90;
  static constexpr int kCalmAt = 90;
  // Mind kept after the worst hit of a rank card: a sick night takes up to
  // 10 more and madness starts below 30.
  static constexpr int kMindFloor = 40;

  std::string_view name() const override { return "cautious"; }
  Care care(const Situation& s) const override;
  MarketMove market(const Situation& s) const override;
  bool draw(const Situation& s) const override;

  // Cards of a supply id kept back from sale (none in a trade run).
  static int reserve(const Situation& s, int supplyId);
};

}  // namespace castaway::sim
