#include "rules/resurrection.h"

#include "profile/gdata.h"
#include "rules/player_data.h"

namespace castaway {

ResurrectionPrice resurrectionPrice() {
  ResurrectionPrice price;
  price.price = GData::RESURRECTION_MONEY;
  price.balance = GData::money();
  const auto cost = static_cast<float>(price.price);
  price.affordable = price.balance >= cost;
  price.shortBy = price.affordable ? 0.0f : cost - price.balance;
  return price;
}

Resurrection resurrect(PlayerData& run) {
  Resurrection outcome;
  outcome.price = resurrectionPrice();
  if (!run.isDie) {
    outcome.why = Refusal::notDead;
  } else if (run.won) {
    outcome.why = Refusal::runWon;
  } else if (!outcome.price.affordable) {
    outcome.why = Refusal::shortOfFatesand;
  }
  if (outcome.why != Refusal::none) return outcome;
  GData::addMoney(-static_cast<float>(outcome.price.price));
  run.resurrection(0);
  outcome.revived = true;
  return outcome;
}

}  // namespace castaway
