#pragma once

namespace castaway {

class PlayerData;

// Where the fatesand a run earns (an SSR's, a night's) is credited, and the
// only place: to the profile's balance, stored and announced as every
// change of it is, and to the run's tally, which the game-over screen
// shows and the run's file keeps from its next save.
void creditRunFatesand(PlayerData& run, float amount);

}  // namespace castaway
