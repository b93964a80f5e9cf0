/*
 * Decides from the situation alone and keeps no state between calls, so the run loop can ask again
 * after each step. Care and market each return the first step that applies, which makes the order
 * of their tests the order of priority.
 */
#include "app/sim/lib/greedy_strategy.h"

namespace castaway::sim {

int GreedyStrategy::reserve(const Situation& s, int supplyId) {
  if (s.mode == SimMode::trade) return 0;
  return supplyId == card::FOOD || supplyId == card::WATER ? 1 : 0;
}

Care GreedyStrategy::care(const Situation& s) const {
  if (s.sick() && s.count(s.cure()) > 0) return Care::treat;
  if (s.hp <= kLow && s.count(card::FOOD) > 0) return Care::eat;
  if (s.water <= kLow && s.count(card::WATER) > 0) return Care::drink;
  if (s.mood == Mood::crazy && s.count(card::TRANQUILIZER) > 0) return Care::calm;
  return Care::none;
}

MarketMove GreedyStrategy::market(const Situation& s) const {
  for (int i = 0; i < s.offerCount; ++i) {
    const Offer& o = s.offers[static_cast<std::size_t>(i)];
    // A count of 0 would pass the holding test without any card being held.
    if (o.count > 0 && s.count(o.rank) >= o.count) return MarketMove::trade(i);
  }
  for (int id = card::FIRST_SUPPLY; id < card::FIRST_SUPPLY + card::SUPPLY_COUNT; ++id) {
    // A supply without a price today reads as 0 and is skipped.
    if (s.count(id) > reserve(s, id) && s.priceOf(id) > 0) return MarketMove::sell(id);
  }
  return MarketMove::leave();
}

bool GreedyStrategy::draw(const Situation& s) const {
  return s.money >= 10;
}

}  // namespace castaway::sim
