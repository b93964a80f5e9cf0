/*
 * Picks one look by first match: a sane castaway with hp 10 and water 5 looks starving.
 */
#include "rules/castaway_looks.h"

#include "rules/player_data.h"

namespace castaway {

Looks looksOf(const PlayerData& run) {
  if (run.mindState == PlayerData::eMindState::crazy) return Looks::crazed;
  if (run.hp < WEAK_NEED) return Looks::starving;
  if (run.water < WEAK_NEED) return Looks::parched;
  return Looks::well;
}

}  // namespace castaway
