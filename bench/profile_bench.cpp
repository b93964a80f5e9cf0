// The profile's costs on the device's file store: one change of the fatesand
// balance (an encrypted entry written and synced, then the change announced),
// and loading the whole profile as the title does at start-up.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_folder.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/file_save_store.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "profile/total_time.h"

namespace castaway {
namespace {

std::unique_ptr<GameContext> fileGame(const std::string& folder) {
  GameContext::Services services;
  auto store = FileSaveStore::open(folder);
  if (store) services.store = std::move(store.value());
  services.settings.applyFile(paths::assetsDir() + "/settings.json");
  return std::make_unique<GameContext>(std::move(services));
}

void BM_AddMoneyEncryptedAndSynced(benchmark::State& state) {
  log::setLevel(log::Level::error);
  BenchFolder folder;
  auto game = fileGame(folder.path());
  ScopedGame scope(*game);
  GData::initMoney();
  for (auto _ : state) GData::addMoney(0.1f);
  benchmark::DoNotOptimize(GData::money());
}
BENCHMARK(BM_AddMoneyEncryptedAndSynced)->Unit(benchmark::kMicrosecond);

void BM_LoadWholeProfile(benchmark::State& state) {
  log::setLevel(log::Level::error);
  BenchFolder folder;
  {
    // A played profile: every statistic, a balance, gear levels, achievements and play time.
    auto game = fileGame(folder.path());
    ScopedGame scope(*game);
    GData::init();
    GData::initMoney();
    GData::addMoney(5000.0f);
    FateGearData& gear = FateGearData::fateData();
    gear.lvUpSSR();
    gear.lvUpFood();
    gear.lvUpMedic();
    AchievementMgr::instance().unlockAchievement(AchievementMgr::CLEAR);
    TotalTime::instance().initTime();
    TotalTime::instance().onQuit();
  }
  for (auto _ : state) {
    auto game = fileGame(folder.path());
    ScopedGame scope(*game);
    GData::init();
    GData::initMoney();
    benchmark::DoNotOptimize(FateGearData::fateData().ssr());
    benchmark::DoNotOptimize(AchievementMgr::instance().getUnlockAchievement());
    TotalTime::instance().initTime();
  }
}
BENCHMARK(BM_LoadWholeProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace castaway
