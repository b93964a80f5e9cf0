#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/loc/localization.h"
#include "platform/save/data_dir_lock.h"
#include "platform/save/save_result.h"
#include "platform/save/save_store.h"

namespace castaway {

class LeaderboardService;
class AnalyticsSink;

// Something that could not be loaded at start (a damaged or tampered entry
// or file). The game went on with the start value; the title screen reads
// the list to tell the player.
struct LoadFailure {
  std::string what;  // which part of the profile or run, e.g. "fatesand"
  SaveError error;   // the save library's error, naming any file kept aside
};

// One game: the services it reaches (save store, clocks, random source,
// settings, localisation, leaderboards, analytics) and the class-wide state
// of its managers, each made on first use. Every thread has its own current
// game, so many games can run side by side (the balance simulator runs one
// per thread), and a test starts from a fresh profile by installing a new one.
class GameContext {
 public:
  struct Services {
    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Clock> clock;
    Settings settings;
    std::shared_ptr<Localization> localization;
    std::shared_ptr<LeaderboardService> leaderboards;
    std::shared_ptr<AnalyticsSink> analytics;
    std::uint64_t seed = 1;
    // The data directory's lock, held as long as the game (none in memory).
    std::unique_ptr<DataDirLock> dataDirLock;
  };

  explicit GameContext(Services services);
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  SaveStore& store() { return *services_.store; }
  Clock& clock() { return *services_.clock; }
  Random& random() { return random_; }
  const Settings& settings() const { return services_.settings; }
  Settings& settings() { return services_.settings; }
  Localization& localization() { return *services_.localization; }
  LeaderboardService* leaderboards() { return services_.leaderboards.get(); }
  AnalyticsSink* analytics() { return services_.analytics.get(); }

  // The game's instance of T, made with T() on first use. T's constructor
  // may itself reach other instances of the same game.
  template <class T>
  T& get() {
    const std::size_t index = slotIndex<T>();
    if (index < objects_.size() && objects_[index] != nullptr) [[likely]] {
      return *static_cast<T*>(objects_[index]);
    }
    return make<T>(index);
  }

  // The instance of T if it was made, else null.
  template <class T>
  T* find() {
    const std::size_t index = slotIndex<T>();
    if (index >= objects_.size()) return nullptr;
    return static_cast<T*>(objects_[index]);
  }

  // Drops the instance of T; the next get() makes a new one.
  template <class T>
  void reset() {
    drop(slotIndex<T>());
  }

  // Replaces the instance of T with the given object.
  template <class T>
  T& replace(std::unique_ptr<T> object) {
    const std::size_t index = slotIndex<T>();
    drop(index);
    return *static_cast<T*>(install(index, std::make_unique<Slot<T>>(std::move(object))));
  }

  // Load failures recorded for the title screen.
  std::vector<LoadFailure>& loadFailures() { return loadFailures_; }
  void recordLoadFailure(std::string what, const SaveError& error);

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
    virtual void* object() = 0;
  };
  template <class T>
  struct Slot final : SlotBase {
    Slot() : value(std::make_unique<T>()) {}
    explicit Slot(std::unique_ptr<T> v) : value(std::move(v)) {}
    void* object() override { return value.get(); }
    std::unique_ptr<T> value;
  };

  // The first use of get<T>(), kept out of line so that the look-up of a
  // made instance stays small enough to inline at every caller.
  template <class T>
  [[gnu::noinline]] T& make(std::size_t index) {
    return *static_cast<T*>(install(index, std::make_unique<Slot<T>>()));
  }

  static std::size_t nextSlotIndex();
  template <class T>
  static std::size_t slotIndex() {
    static const std::size_t index = nextSlotIndex();
    return index;
  }
  void* install(std::size_t index, std::unique_ptr<SlotBase> slot);
  void drop(std::size_t index);

  Services services_;
  Random random_;
  std::vector<std::unique_ptr<SlotBase>> slots_;
  // What each slot holds, beside its owner: the rules reach their managers
  // many times a simulated day, and this spares each look-up a virtual call.
  std::vector<void*> objects_;
  std::vector<std::size_t> madeOrder_;  // torn down in reverse
  std::vector<LoadFailure> loadFailures_;
};

namespace detail {
extern thread_local constinit GameContext* currentGame;
GameContext& fallbackGame();
}  // namespace detail

// What happens when a thread reaches game() with none installed, before the
// fallback game is made. The real game and the simulator install their own
// games and never get here; test programs set a handler that fails the test
// (by throwing), so that a test which forgot its fresh game does not run on
// the device clock and pass or fail by the time of day. Process-wide; null
// (the default) makes the fallback game.
using MissingGameHandler = void (*)();
void setMissingGameHandler(MissingGameHandler handler);

// This thread's current game. When none was installed, a game in memory with
// the device clock and the shipped settings is made on first use, unless the
// missing-game handler stops it.
inline GameContext& game() {
  if (GameContext* current = detail::currentGame) return *current;
  return detail::fallbackGame();
}

// Makes `context` the current game of this thread until the guard leaves
// scope; the previous one comes back then.
class ScopedGame {
 public:
  explicit ScopedGame(GameContext& context);
  ~ScopedGame();
  ScopedGame(const ScopedGame&) = delete;
  ScopedGame& operator=(const ScopedGame&) = delete;

 private:
  GameContext* previous_;
};

// A game with an in-memory store, a manual clock and a seeded source.
GameContext::Services memoryServices(std::uint64_t seed = 1);

}  // namespace castaway
