#include <benchmark/benchmark.h>

#include <memory>

#include "bench_folder.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/file_save_store.h"
#include "platform/save/memory_save_store.h"
#include "profile/gdata.h"
#include "rules/player_data.h"
#include "support/fresh_game.h"

// The rules as the balance simulator drives them: one game in memory, the
// log muted, a run set up once and kept alive between iterations.
namespace {

using castaway::eGameMode;
using castaway::GData;
using castaway::PlayerData;

class MutedLog {
 public:
  MutedLog() : previous_(castaway::log::level()) {
    castaway::log::setLevel(castaway::log::Level::off);
  }
  ~MutedLog() { castaway::log::setLevel(previous_); }

 private:
  castaway::log::Level previous_;
};

PlayerData& newRun(eGameMode mode = eGameMode::normal) {
  GData::gameMode() = mode;
  PlayerData& pd = PlayerData::createNewPlayer();
  pd.createInit();
  return pd;
}

void BM_DrawCard(benchmark::State& state) {
  MutedLog muted;
  castaway::testing::FreshGame fresh(1);
  PlayerData& pd = newRun();
  for (auto _ : state) {
    if (pd.money < PlayerData::DRAW_COST) pd.money = 1 << 30;
    pd.mind = 100;  // an SSR drawn while crazy would end the run
    benchmark::DoNotOptimize(pd.drawCard());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawCard);

// The cost of a paying draw with what it writes: an SSR (every draw here)
// pays its fatesand in one write of the fatesand entry, with the run's
// marks beside the balance (rules/fatesand_credit.h); the run file is not
// written. Argument 0: the memory store; 1: the file store on the device
// (encrypted and synced, in a fresh folder under $TMPDIR).
void BM_SsrDrawWithItsSave(benchmark::State& state) {
  MutedLog muted;
  castaway::BenchFolder folder;
  castaway::GameContext::Services services;
  if (state.range(0) == 1) {
    auto opened =
        castaway::FileSaveStore::open(folder.path(), std::make_unique<castaway::ManualClock>());
    if (!opened) {
      state.SkipWithError(opened.error().message().c_str());
      return;
    }
    services.store = std::move(opened.value());
  } else {
    services.store = std::make_unique<castaway::MemorySaveStore>();
  }
  services.clock = std::make_unique<castaway::ManualClock>();
  services.settings.applyFile(castaway::paths::assetsDir() + "/settings.json");
  services.seed = 1;
  castaway::GameContext context(std::move(services));
  castaway::ScopedGame scope(context);
  GData::initMoney();
  PlayerData& pd = newRun();
  pd.cardWeight.fill(0);
  pd.cardWeight[castaway::CardData::SSR] = 1;
  for (auto _ : state) {
    if (pd.money < PlayerData::DRAW_COST) pd.money = 1 << 30;
    pd.mind = 100;  // an SSR drawn while crazy would end the run
    benchmark::DoNotOptimize(pd.draw(context.random()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SsrDrawWithItsSave)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One night with the in-memory store, achievement reports included (their
// group ends with a write of the achievement file).
void BM_TurnEnd(benchmark::State& state) {
  MutedLog muted;
  castaway::testing::FreshGame fresh(1);
  PlayerData& pd = newRun();
  for (auto _ : state) {
    pd.hp = 100;
    pd.water = 100;
    pd.mind = 100;
    pd.days = 2;
    pd.disease = PlayerData::eDisease::normal;
    pd.dailyDrawCount = 30;
    benchmark::DoNotOptimize(pd.turnEnd());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TurnEnd);

// The market's daily move (today's prices from the forecast, a new
// forecast, new deals), and the deals alone as a survive night makes them.
void BM_MarketRefresh(benchmark::State& state) {
  MutedLog muted;
  castaway::testing::FreshGame fresh(1);
  PlayerData& pd = newRun();
  for (auto _ : state) pd.tradeSys.refresh();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarketRefresh);

void BM_MarketDeals(benchmark::State& state) {
  MutedLog muted;
  castaway::testing::FreshGame fresh(1);
  PlayerData& pd = newRun();
  for (auto _ : state) pd.tradeSys.refreshTradeCard();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarketDeals);

void BM_RunSave(benchmark::State& state) {
  MutedLog muted;
  castaway::testing::FreshGame fresh(1);
  PlayerData& pd = newRun();
  for (int i = 0; i < 200; ++i) pd.drawCard();
  for (auto _ : state) {
    ++pd.days;
    benchmark::DoNotOptimize(pd.save());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunSave);

void BM_RunLoad(benchmark::State& state) {
  MutedLog muted;
  castaway::testing::FreshGame fresh(1);
  PlayerData& saved = newRun();
  for (int i = 0; i < 200; ++i) saved.drawCard();
  saved.save();
  for (auto _ : state) {
    PlayerData& pd = PlayerData::createNewPlayer();
    benchmark::DoNotOptimize(pd.load());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunLoad);

}  // namespace
