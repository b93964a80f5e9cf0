/*
 * Gathers the run's dangers into independent flags, so several can hold at once; a need of exactly
 * 20 sets none.
 */
#include "rules/danger.h"

#include "rules/player_data.h"

namespace castaway {

bool ssrWouldKill(const PlayerData& run) {
  return run.mindState == PlayerData::eMindState::crazy;
}

Danger dangerOf(const PlayerData& run) {
  Danger danger;
  danger.ssrFatal = ssrWouldKill(run);
  danger.hp = run.hp < DANGER_NEED;
  danger.water = run.water < DANGER_NEED;
  danger.mind = run.mind < DANGER_NEED;
  return danger;
}

}  // namespace castaway
