#pragma once

#include <cstdint>

#include "rules/actions.h"
#include "rules/player_data.h"
#include "rules/refusal.h"

namespace castaway {

// Whether one of the day's actions would act now, and if not why: the
// checks the steps themselves make before they change anything (they call
// this), so the game screen can show an action that would only be refused
// as off without working the rule out again. Refusal::none: it would act.
// A combo100 run's draw with no money left still acts (it ends the run's
// draws); the market and the night are never refused.
Refusal refusalNow(const PlayerData& run, Action action);

// The card that cures a sickness, 0 for a healthy castaway (or a sickness
// the game does not know).
std::int32_t cureOf(PlayerData::eDisease disease);

}  // namespace castaway
