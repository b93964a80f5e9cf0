#include "support/fresh_game.h"

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/forwarding_save_store.h"

namespace castaway::testing {

FreshGame::FreshGame(std::uint64_t seed) : seed_(seed) {
  keptStore_ = std::make_unique<MemorySaveStore>();
  build();
}

void FreshGame::build() {
  GameContext::Services services;
  store_ = keptStore_.get();
  // The store outlives restarts: the context gets a non-owning view of it.
  services.store = std::make_unique<ForwardingSaveStore>(*store_);
  // A restart keeps the wall clock; its program clock starts again at 0.
  const LocalDateTime now =
      clock_ != nullptr ? clock_->localNow() : LocalDateTime::fromCivil(2026, 3, 5, 12);
  auto clock = std::make_unique<ManualClock>(now);
  clock_ = clock.get();
  services.clock = std::move(clock);
  services.settings.applyFile(paths::assetsDir() + "/settings.json");
  services.seed = seed_;
  services.analytics = analytics_;
  scope_.reset();
  context_.reset();
  context_ = std::make_unique<GameContext>(std::move(services));
  scope_ = std::make_unique<ScopedGame>(*context_);
}

void FreshGame::restart() {
  build();
}

void FreshGame::recordAnalytics(std::shared_ptr<AnalyticsSink> sink) {
  analytics_ = std::move(sink);
  build();
}

}  // namespace castaway::testing
