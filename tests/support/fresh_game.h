#pragma once

#include <cstdint>
#include <memory>

#include "platform/context/game_context.h"
#include "platform/save/memory_save_store.h"

namespace castaway::testing {

// A fresh game for one test: in-memory saves, a manual clock, a seeded
// random source and the shipped settings, installed as this thread's
// current game until the object leaves scope.
class FreshGame {
 public:
  explicit FreshGame(std::uint64_t seed = 1);

  GameContext& context() { return *context_; }
  MemorySaveStore& store() { return *store_; }
  ManualClock& clock() { return *clock_; }
  Random& random() { return context_->random(); }

  // Starts the game over, as a new program start on the same saved data:
  // managers are made again, saved entries and files stay.
  void restart();
  // Restarts with this analytics sink (a fresh game has none), for a test
  // that checks what was sent.
  void recordAnalytics(std::shared_ptr<AnalyticsSink> sink);

 private:
  void build();

  std::uint64_t seed_;
  std::shared_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<MemorySaveStore> keptStore_;
  MemorySaveStore* store_ = nullptr;
  ManualClock* clock_ = nullptr;
  std::unique_ptr<GameContext> context_;
  std::unique_ptr<ScopedGame> scope_;
};

}  // namespace castaway::testing
