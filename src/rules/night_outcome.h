#pragma once

#include <cstdint>
#include <optional>

#include "profile/game_mode.h"
#include "rules/death_cause.h"
#include "rules/need_change.h"
#include "rules/player_data.h"

namespace castaway {

// How the market moved in a night: prices and deals (normal and trade
// runs), new deals only (survive runs), or not at all (combo100 runs, and
// the night of a death).
enum class MarketChange { none, pricesAndDeals, dealsOnly };

// What one night did (PlayerData::night, and passNight with its fatesand).
struct NightOutcome {
  eGameMode mode = eGameMode::normal;  // the mode the night was played in
  std::int32_t dailyDraws = 0;         // the draws of the day that ended
  std::int32_t day = 0;                // the day that dawns (the run's day after the night)
  // The needs after the night.
  std::int32_t hp = 0;
  std::int32_t water = 0;
  std::int32_t mind = 0;
  PlayerData::eMindState mindState = PlayerData::eMindState::normal;
  // How far the night moved each need (the needs after minus before it).
  NeedChange change;
  // The sickness caught this night, also sent as "PlayerData_Sick".
  std::optional<PlayerData::eDisease> fellSick;
  bool died = false;
  std::optional<DeathCause> cause;  // when died
  MarketChange market = MarketChange::none;
  // The morning's money, added to the run's (0 in trade and combo100 runs),
  // or -1 when the castaway died.
  std::int32_t bonusMoney = 0;
  // The night's fatesand, credited to the run's tally and to the profile
  // (passNight; the rules' night alone credits none).
  float fatesand = 0.0f;
};

}  // namespace castaway
