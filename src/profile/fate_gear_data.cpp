/*
 * Restores six upgrade levels from profile entries and sells further ones against GData's balance.
 * Construction runs the load, so levels are in range before a getter indexes its table. A purchase
 * changes balance, level and stored entry, in that order.
 */
#include "profile/fate_gear_data.h"

#include <algorithm>
#include <cstdint>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "profile/profile_entries.h"

namespace castaway {

namespace {

std::string_view gearPassword() {
  return game().settings().gearPassword;
}

}  // namespace

FateGearData& FateGearData::fateData() {
  return game().get<FateGearData>();
}

FateGearData::FateGearData() {
  load();
}

void FateGearData::load() {
  for (Track* track : {&ssrTrack, &foodTrack, &waterTrack, &medicTrack, &dailyTrack, &earnTrack}) {
    std::int32_t stored = 0;
    if (!loadProfileEntry<std::int32_t>(track->key, gearPassword(), "fate gear", stored)) continue;
    // Keeps value() inside its table: with 16 values, a stored 20 becomes 15.
    const int clamped = std::clamp<int>(stored, 0, track->topLevel());
    if (clamped != stored) {
      log::warning("Fate gear \"", track->key, "\" stored level ", stored, " is outside 0..",
                   track->topLevel(), "; using ", clamped);
    }
    track->level = clamped;
  }
}

std::string FateGearData::toString() const {
  return "ssr:" + std::to_string(ssr()) + " food:" + std::to_string(food()) +
         " water:" + std::to_string(water()) + " medic:" + std::to_string(medic()) +
         "dialyBonus:" + std::to_string(daily()) + " earn:" + std::to_string(earnMoney());
}

bool FateGearData::levelupFate(Track& track) {
  if (track.level >= track.topLevel()) return false;
  // The price sits at the level being reached: ssr at level 2 pays prices[3], 100, and its value
  // becomes 4.
  const int price = track.prices[static_cast<std::size_t>(track.level) + 1];
  if (GData::money() < static_cast<float>(price)) return false;
  // Balance listeners run inside this call, so they still see the old level.
  GData::addMoney(-static_cast<float>(price));
  ++track.level;
  storeProfileEntry(track.key, std::int32_t{track.level}, gearPassword());
  return true;
}

}  // namespace castaway
