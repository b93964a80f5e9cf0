/*
 * Builds the context first, makes it current, then switches fatesand to memory.
 */
#include "app/sim/lib/sim_game.h"

#include "profile/gdata.h"

namespace castaway::sim {

SimGame::SimGame(std::uint64_t seed) : context_(memoryServices(seed)), scope_(context_) {
  GData::keepFatesandInMemory();
}

}  // namespace castaway::sim
