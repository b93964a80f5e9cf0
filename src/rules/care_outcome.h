#pragma once

#include <cstdint>

#include "rules/actions.h"
#include "rules/need_change.h"
#include "rules/refusal.h"

namespace castaway {

// What one of the day's supply actions did (PlayerData::eat, drink, calm,
// treat): the card it used, or why it was refused, changing nothing.
struct CareOutcome {
  Action action = Action::eat;
  bool done = false;
  Refusal why = Refusal::none;  // noFood, noWater, noTranquilizer, notSick or noCure
  // The card used up; for noCure the cure that the sickness needs.
  std::int32_t card = 0;
  // What it did to the needs (nothing when refused; a treatment moves none).
  NeedChange change;
};

}  // namespace castaway
