#include "rules/resurrection.h"

#include "profile/gdata.h"
#include "rules/fatesand_credit.h"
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
  // The run lives and is written first, then the price is paid in the
  // write that opens it again: a program ended in between has paid nothing
  // and finds the run closed.
  run.resurrection(0);
  reopenRunFatesand(run, -static_cast<float>(outcome.price.price));
  outcome.revived = true;
  return outcome;
}

}  // namespace castaway
