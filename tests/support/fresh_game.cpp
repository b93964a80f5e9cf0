#include "support/fresh_game.h"

#include "platform/log.h"
#include "platform/paths.h"

namespace castaway::testing {

FreshGame::FreshGame(std::uint64_t seed) : seed_(seed) {
  keptStore_ = std::make_unique<MemorySaveStore>();
  build();
}

void FreshGame::build() {
  GameContext::Services services;
  store_ = keptStore_.get();
  // The store outlives restarts: the context gets a non-owning view of it.
  struct Borrowed final : SaveStore {
    explicit Borrowed(SaveStore& s) : s(s) {}
    bool entryExists(std::string_view k) override { return s.entryExists(k); }
    SaveResult<SaveValue> readEntry(std::string_view k, std::string_view p) override {
      return s.readEntry(k, p);
    }
    SaveStatus writeEntry(std::string_view k, const SaveValue& v, std::string_view p) override {
      return s.writeEntry(k, v, p);
    }
    SaveStatus deleteEntry(std::string_view k) override { return s.deleteEntry(k); }
    bool fileExists(std::string_view n) override { return s.fileExists(n); }
    SaveResult<TagMap> readFile(std::string_view n) override { return s.readFile(n); }
    SaveStatus writeFile(std::string_view n, TagMap&& t) override {
      return s.writeFile(n, std::move(t));
    }
    SaveStatus deleteFile(std::string_view n) override { return s.deleteFile(n); }
    TagMap takeBuffer(std::string_view n) override { return s.takeBuffer(n); }
    SaveResult<std::string> keepEntryAside(std::string_view k) override {
      return s.keepEntryAside(k);
    }
    SaveResult<std::string> keepFileAside(std::string_view n) override {
      return s.keepFileAside(n);
    }
    SaveStore& s;
  };
  services.store = std::make_unique<Borrowed>(*store_);
  LocalDateTime now = LocalDateTime::fromCivil(2026, 3, 5, 12);
  double seconds = 0.0;
  if (clock_ != nullptr) {
    now = clock_->localNow();
    seconds = clock_->programSeconds();
  }
  auto clock = std::make_unique<ManualClock>(now);
  (void)seconds;  // a restart is a new program: its program clock starts at 0
  clock_ = clock.get();
  services.clock = std::move(clock);
  services.settings.applyFile(paths::assetsDir() + "/settings.json");
  services.seed = seed_;
  scope_.reset();
  context_.reset();
  context_ = std::make_unique<GameContext>(std::move(services));
  scope_ = std::make_unique<ScopedGame>(*context_);
}

void FreshGame::restart() { build(); }

}  // namespace castaway::testing
