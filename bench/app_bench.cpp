// The running game as a player's device sees it: what an idle title costs
// and how long the game takes to show its first frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <sstream>

#include "app/launch/game_app.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "real_time_game.h"

namespace {

using namespace castaway;

// An offscreen game on real time, as a window runs: its loop sleeps until
// the next input or timer when nothing moves.
engine::EngineOptions realTimeOffscreen() {
  engine::EngineOptions options;
  options.mode = engine::RunMode::offscreen;
  options.virtualTime = false;
  return options;
}

LaunchOptions offscreenLaunch() {
  LaunchOptions launch;
  launch.mode = RunMode::offscreen;
  return launch;
}

// The CPU time the whole process uses while the title sits idle for 10 s of
// real time (after its start-up movements have ended): close to none, since
// the loop draws nothing and sleeps.
void BM_IdleTitleCpu(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  for (auto _ : state) {
    RealTimeGame fresh;
    std::ostringstream out;
    std::ostringstream err;
    GameApp app(offscreenLaunch(), realTimeOffscreen(), out, err);
    if (!app.start()) {
      state.SkipWithError("no offscreen video");
      return;
    }
    app.skipLogos();
    app.engine().runFor(1.0);  // the title's slide and music fade
    const std::uint64_t framesBefore = app.engine().framesDrawn();
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    app.engine().runFor(10.0);
    const double cpu = processCpuSeconds() - cpuBefore;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    state.SetIterationTime(wall.count());
    state.counters["cpu_ms"] = cpu * 1e3;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
    state.counters["frames_drawn"] = static_cast<double>(app.engine().framesDrawn() - framesBefore);
  }
  log::setLevel(level);
}
BENCHMARK(BM_IdleTitleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// From nothing to the first frame on screen: the engine and its video
// opened, the fonts found, the audio and the launch scene made, one frame
// drawn (the launch background; the logos follow at 0.2 s).
void BM_StartToFirstFrame(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<RealTimeGame>();
    std::ostringstream out;
    std::ostringstream err;
    state.ResumeTiming();
    {
      GameApp app(offscreenLaunch(), out, err);
      if (!app.start()) {
        state.SkipWithError("no offscreen video");
        return;
      }
      while (app.engine().framesDrawn() == 0 && app.engine().frame()) {
      }
      state.PauseTiming();
    }
    fresh.reset();
    state.ResumeTiming();
  }
  log::setLevel(level);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the end of the logos to the title's first frame: the main scene
// loaded, the profile read, the sound player started with the title music,
// the title drawn. The logos have shown for their virtual seconds before,
// as a player sits through them.
void BM_LogosToTitleFrame(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<RealTimeGame>();
    std::ostringstream out;
    std::ostringstream err;
    {
      GameApp app(offscreenLaunch(), out, err);
      if (!app.start()) {
        state.SkipWithError("no offscreen video");
        return;
      }
      app.engine().runFor(1.0);
      const std::uint64_t framesBefore = app.engine().framesDrawn();
      state.ResumeTiming();
      app.skipLogos();
      while (app.engine().framesDrawn() == framesBefore && app.engine().frame()) {
      }
      state.PauseTiming();
    }
    fresh.reset();
    state.ResumeTiming();
  }
  log::setLevel(level);
}
BENCHMARK(BM_LogosToTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
