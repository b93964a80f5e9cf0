#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/sim/lib/cautious_strategy.h"
#include "app/sim/lib/greedy_strategy.h"
#include "app/sim/lib/run_loop.h"
#include "app/sim/lib/run_seed.h"
#include "app/sim/lib/sim_game.h"
#include "platform/core/log.h"

// The balance simulator's run loop on one thread: whole runs with their
// draws, nights and fatesand, on the game the simulator plays on.
// "days" counts simulated days per second, the simulator's aim being a
// million per core.
namespace {

template <class StrategyT>
void playRuns(benchmark::State& state, castaway::sim::SimMode mode) {
  const castaway::log::Level level = castaway::log::level();
  castaway::log::setLevel(castaway::log::Level::off);
  const castaway::sim::SimGame game(1);
  const StrategyT strategy;
  castaway::sim::RunPlayer player({mode, 1000, {}}, strategy);
  std::uint64_t run = 0;
  std::int64_t days = 0;
  for (auto _ : state) {
    const castaway::sim::RunResult r = player.play(castaway::sim::runSeed(1, run++));
    days += r.daysPlayed;
    benchmark::DoNotOptimize(r);
  }
  state.counters["days"] =
      benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate);
  castaway::log::setLevel(level);
}

void BM_SimNormalCautious(benchmark::State& state) {
  playRuns<castaway::sim::CautiousStrategy>(state, castaway::sim::SimMode::normal);
}
BENCHMARK(BM_SimNormalCautious);

void BM_SimNormalGreedy(benchmark::State& state) {
  playRuns<castaway::sim::GreedyStrategy>(state, castaway::sim::SimMode::normal);
}
BENCHMARK(BM_SimNormalGreedy);

void BM_SimSurviveCautious(benchmark::State& state) {
  playRuns<castaway::sim::CautiousStrategy>(state, castaway::sim::SimMode::survive);
}
BENCHMARK(BM_SimSurviveCautious);

void BM_SimTradeCautious(benchmark::State& state) {
  playRuns<castaway::sim::CautiousStrategy>(state, castaway::sim::SimMode::trade);
}
BENCHMARK(BM_SimTradeCautious);

}  // namespace
