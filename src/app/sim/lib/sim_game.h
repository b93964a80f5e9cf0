#pragma once

#include <cstdint>

#include "platform/context/game_context.h"

namespace castaway::sim {

// The game one simulator thread plays on, the thread's current game while
// the object lives: in-memory saves, a manual clock and a seeded random
// source. Nothing reads its profile back from the store, so the fatesand
// entry, changed every night and on every SSR, is kept in memory only: the
// balance is the same as the game's, and what only a stored balance needs
// is spared (the store write, and the run files' marks that tie a stored
// balance to stored run files; the daily gift's mark is kept).
class SimGame {
 public:
  explicit SimGame(std::uint64_t seed = 1);
  SimGame(const SimGame&) = delete;
  SimGame& operator=(const SimGame&) = delete;

  GameContext& context() { return context_; }

 private:
  GameContext context_;
  ScopedGame scope_;
};

}  // namespace castaway::sim
