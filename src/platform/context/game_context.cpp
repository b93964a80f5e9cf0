/*
 * Holds one game's services and its managers, the latter in slots whose index is dealt out per
 * type for the whole process. install() and drop() keep slots_, objects_ and madeOrder_ in step. A
 * thread's current game is a plain pointer that ScopedGame swaps; with none set, fallbackGame()
 * builds one per thread.
 */
#include "platform/context/game_context.h"

#include <atomic>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/memory_save_store.h"

namespace castaway {

namespace detail {

thread_local constinit GameContext* currentGame = nullptr;

}  // namespace detail

namespace {

thread_local std::unique_ptr<GameContext> fallback;
std::atomic<MissingGameHandler> missingGameHandler{nullptr};

}  // namespace

GameContext::GameContext(Services services)
    : services_(std::move(services)), random_(services_.seed) {
  // store(), clock() and localization() dereference unchecked, so these three are filled in;
  // leaderboards and analytics may stay null.
  if (!services_.store) services_.store = std::make_unique<MemorySaveStore>();
  if (!services_.clock) services_.clock = std::make_unique<SystemClock>();
  if (!services_.localization) services_.localization = std::make_shared<Localization>();
}

GameContext::~GameContext() {
  // Managers go in the reverse order of their making, so that a manager
  // made later (which may refer to an earlier one) goes first.
  for (auto it = madeOrder_.rbegin(); it != madeOrder_.rend(); ++it) {
    if (*it < slots_.size()) {
      // Cleared before the object dies, so a find() for this type from its destructor gives null.
      objects_[*it] = nullptr;
      slots_[*it].reset();
    }
  }
}

std::size_t GameContext::nextSlotIndex() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

void* GameContext::install(std::size_t index, std::unique_ptr<SlotBase> slot) {
  // Indexes are shared by all games: index 5 in an empty game grows both vectors to 6 and leaves 0
  // to 4 null.
  if (index >= slots_.size()) {
    slots_.resize(index + 1);
    objects_.resize(index + 1, nullptr);
  }
  slots_[index] = std::move(slot);
  objects_[index] = slots_[index]->object();
  // The object is already built here, so managers its constructor reached were listed earlier and
  // outlive it at teardown.
  madeOrder_.push_back(index);
  return objects_[index];
}

void GameContext::drop(std::size_t index) {
  if (index >= slots_.size() || slots_[index] == nullptr) return;
  objects_[index] = nullptr;
  slots_[index].reset();
  std::erase(madeOrder_, index);
}

void GameContext::recordLoadFailure(std::string what, const SaveError& error) {
  log::error("Could not load ", what, ": ", error.message(), "; starting from its default");
  loadFailures_.push_back(LoadFailure{std::move(what), error});
}

void setMissingGameHandler(MissingGameHandler handler) {
  missingGameHandler.store(handler);
}

GameContext& detail::fallbackGame() {
  if (!fallback) {
    // If the handler throws, fallback stays unset and the next call comes here again.
    if (const MissingGameHandler handler = missingGameHandler.load()) handler();
    GameContext::Services services;
    services.clock = std::make_unique<SystemClock>();
    std::string why;
    if (!services.settings.applyFile(paths::assetsDir() + "/settings.json", &why)) {
      log::warning("Settings: ", why);
    }
    fallback = std::make_unique<GameContext>(std::move(services));
  }
  return *fallback;
}

ScopedGame::ScopedGame(GameContext& context) : previous_(detail::currentGame) {
  detail::currentGame = &context;
}

ScopedGame::~ScopedGame() {
  // Nested guards must end in reverse order, on the thread that made them, since each puts back
  // the pointer it found.
  detail::currentGame = previous_;
}

GameContext::Services memoryServices(std::uint64_t seed) {
  GameContext::Services services;
  services.store = std::make_unique<MemorySaveStore>();
  services.clock = std::make_unique<ManualClock>();
  services.seed = seed;
  return services;
}

}  // namespace castaway
