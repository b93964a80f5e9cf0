#include "app/sim/lib/cautious_strategy.h"

namespace castaway::sim {

namespace {

// The worst a rank card can do to the mind: up to 5, and half as much again
// while infected.
int worstMindHit(const Situation& s) {
  return s.sickness == Sickness::infected ? 7 : 5;
}

}  // namespace

int CautiousStrategy::reserve(const Situation& s, int supplyId) {
  if (s.mode == SimMode::trade) return 0;
  switch (supplyId) {
    case card::FOOD:
    case card::WATER:
      return 3;
    case card::TRANQUILIZER:
      return 2;
    default:
      return 1;  // one of each cure
  }
}

Care CautiousStrategy::care(const Situation& s) const {
  if (s.sick() && s.count(s.cure()) > 0) return Care::treat;
  if (s.hp <= kEatAt && s.count(card::FOOD) > 0) return Care::eat;
  if (s.water <= kDrinkAt && s.count(card::WATER) > 0) return Care::drink;
  if (s.mind <= kCalmAt && s.count(card::TRANQUILIZER) > 0) return Care::calm;
  return Care::none;
}

MarketMove CautiousStrategy::market(const Situation& s) const {
  // Deals first: what is short, then what sells for at least its base price.
  for (int i = 0; i < s.offerCount; ++i) {
    const Offer& o = s.offers[static_cast<std::size_t>(i)];
    if (o.count <= 0 || s.count(o.rank) < o.count) continue;
    const bool shortOfIt = s.count(o.supply) < reserve(s, o.supply);
    if (shortOfIt || s.priceOf(o.supply) >= s.basePriceOf(o.supply)) return MarketMove::trade(i);
  }
  for (int id = card::FIRST_SUPPLY; id < card::FIRST_SUPPLY + card::SUPPLY_COUNT; ++id) {
    if (s.count(id) <= reserve(s, id)) continue;
    const bool lastChance = s.mode == SimMode::trade && s.onLastDay();
    if (lastChance || s.priceOf(id) >= s.basePriceOf(id)) return MarketMove::sell(id);
  }
  return MarketMove::leave();
}

bool CautiousStrategy::draw(const Situation& s) const {
  if (s.money < 10 || s.mood == Mood::crazy) return false;
  return s.mind - worstMindHit(s) >= kMindFloor;
}

}  // namespace castaway::sim
