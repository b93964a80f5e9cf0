#include <benchmark/benchmark.h>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/achievement_mgr.h"
#include "profile/achievement_table.h"

namespace {

using castaway::AchievementMgr;

// One game in memory with its registry made, as the balance simulator runs it.
struct SimulatedGame {
  SimulatedGame() : context(castaway::memoryServices()), scope(context) {
    castaway::log::setLevel(castaway::log::Level::warning);
    AchievementMgr::instance().saveToLocal();  // warm the store's buffers
    AchievementMgr::instance().saveToLocal();
  }
  castaway::GameContext context;
  castaway::ScopedGame scope;
};

// A stored save of the whole registry in steady state.
void BM_AchievementSaveToLocal(benchmark::State& state) {
  SimulatedGame g;
  AchievementMgr& mgr = AchievementMgr::instance();
  for (auto _ : state) mgr.saveToLocal();
}
BENCHMARK(BM_AchievementSaveToLocal);

// One simulated night: the draw group and the survival group, each ending
// with a stored report, with counts that never complete anything.
void BM_AchievementNightReports(benchmark::State& state) {
  SimulatedGame g;
  AchievementMgr& mgr = AchievementMgr::instance();
  int draws = 0;
  for (auto _ : state) {
    draws = draws % 40 + 1;
    mgr.reportProgess(AchievementMgr::DAILY_DRAW_50, draws, false, false);
    mgr.reportProgess(AchievementMgr::DAILY_DRAW_100, draws, false, false);
    mgr.reportProgess(AchievementMgr::DAILY_DRAW_500, draws, false, false);
    mgr.reportProgess(AchievementMgr::DAILY_DRAW_1000, draws, false, false);
    mgr.reportProgess(AchievementMgr::DAILY_DRAW_2000, draws, false, true);
    mgr.reportProgess(AchievementMgr::SURVIVAL_10, 5, false, false);
    mgr.reportProgess(AchievementMgr::SURVIVAL_50, 5, false, false);
    mgr.reportProgess(AchievementMgr::SURVIVAL_100, 5, false, false);
    mgr.reportProgess(AchievementMgr::SURVIVAL_200, 5, false, false);
    mgr.reportProgess(AchievementMgr::SURVIVAL_300, 5, false, true);
  }
}
BENCHMARK(BM_AchievementNightReports);

}  // namespace

namespace {

// Finding the ids of one night's two report groups in the shipped registry.
void BM_AchievementFindNightIds(benchmark::State& state) {
  const castaway::AchievementMap map = castaway::defaultAchievements();
  const std::string_view ids[] = {AchievementMgr::DAILY_DRAW_50,   AchievementMgr::DAILY_DRAW_100,
                                  AchievementMgr::DAILY_DRAW_500,  AchievementMgr::DAILY_DRAW_1000,
                                  AchievementMgr::DAILY_DRAW_2000, AchievementMgr::SURVIVAL_10,
                                  AchievementMgr::SURVIVAL_50,     AchievementMgr::SURVIVAL_100,
                                  AchievementMgr::SURVIVAL_200,    AchievementMgr::SURVIVAL_300};
  for (auto _ : state) {
    for (const std::string_view id : ids) benchmark::DoNotOptimize(map.find(id));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(ids)));
}
BENCHMARK(BM_AchievementFindNightIds);

}  // namespace
