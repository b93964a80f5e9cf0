// The game screen as a phone draws it, on the software renderer at 540 × 960:
// the CPU of one frame while the comic, a need bar and the tip move, of one
// frame of the night's fade, and the CPU of the screen left idle.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include "app/launch/game_app.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "real_time_game.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"

namespace {

using namespace castaway;

LaunchOptions newNormalRun() {
  LaunchOptions launch;
  launch.mode = RunMode::offscreen;
  launch.newRun = RunKind::normal;
  return launch;
}

// The game screen on a new run, its first alert closed and settled.
std::unique_ptr<GameApp> gameScreen(engine::EngineOptions options, std::ostream& out,
                                    std::ostream& err) {
  auto app = std::make_unique<GameApp>(newNormalRun(), std::move(options), out, err);
  if (!app->start()) return nullptr;
  app->skipLogos();
  UIGameMain* screen = UIMgr::instance()->gameMain();
  while (screen->closeTopAlert()) {
  }
  app->engine().runFor(1.0);
  return app;
}

// One frame drawn while the draw comic plays, the health bar moves and the
// tip slides in and shows: each batch of 30 frames (half a second) starts
// them again, outside the measured time. The time is the process's CPU.
void BM_GameScreenAnimatingFrame(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  RealTimeGame fresh;
  std::ostringstream out;
  std::ostringstream err;
  engine::EngineOptions options;
  options.mode = engine::RunMode::offscreen;  // virtual time: one 1/60 s step a frame
  std::unique_ptr<GameApp> app = gameScreen(options, out, err);
  if (app == nullptr) {
    state.SkipWithError("no offscreen video");
    return;
  }
  UIGameMain& screen = *UIMgr::instance()->gameMain();
  PlayerData& run = PlayerData::instance();
  run.cardWeight.fill(0);
  run.cardWeight[CardData::FOOD] = 1;  // a supply card: the tip, no mind change
  int frame = 0;
  const std::uint64_t framesBefore = app->engine().framesDrawn();
  for (auto _ : state) {
    if (frame++ % 30 == 0) {
      run.money = 1000;
      run.hp = run.hp == 100 ? 60 : 100;
      screen.drawCard();  // comic, tip, and the bar's move to the new health
    }
    const double before = processCpuSeconds();
    app->engine().frame();
    state.SetIterationTime(processCpuSeconds() - before);
  }
  state.counters["frames_drawn"] = static_cast<double>(app->engine().framesDrawn() - framesBefore);
  log::setLevel(level);
}
BENCHMARK(BM_GameScreenAnimatingFrame)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// One frame of the night's fade ("FadeInOut"): the screen darkens over the
// game screen, the counters and the tip fade in and out, the night's rules
// run, the morning's alert pops in as the picture returns. Each night that
// ends starts the next one, outside the measured time, with its alerts
// closed and the needs put back up so that nobody dies. The time is the
// process's CPU.
void BM_GameScreenNightFrame(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  RealTimeGame fresh;
  std::ostringstream out;
  std::ostringstream err;
  engine::EngineOptions options;
  options.mode = engine::RunMode::offscreen;  // virtual time: one 1/60 s step a frame
  std::unique_ptr<GameApp> app = gameScreen(options, out, err);
  if (app == nullptr) {
    state.SkipWithError("no offscreen video");
    return;
  }
  UIGameMain& screen = *UIMgr::instance()->gameMain();
  PlayerData& run = PlayerData::instance();
  const engine::Node* overlay = app->engine().scene().find(screen.animator);
  int nights = 0;
  double total = 0.0;
  std::vector<double> drawnFrames;
  drawnFrames.reserve(static_cast<std::size_t>(state.max_iterations));
  const std::uint64_t framesBefore = app->engine().framesDrawn();
  for (auto _ : state) {
    if (overlay == nullptr || !overlay->activeInHierarchy()) {
      while (screen.closeTopAlert()) {
      }
      run.hp = run.water = run.mind = 100;
      run.disease = PlayerData::eDisease::normal;
      run.mindState = PlayerData::eMindState::normal;
      screen.nextDay();
      ++nights;
    }
    const std::uint64_t drawnBefore = app->engine().framesDrawn();
    const double before = processCpuSeconds();
    app->engine().frame();
    const double cpu = processCpuSeconds() - before;
    state.SetIterationTime(cpu);
    total += cpu;
    if (app->engine().framesDrawn() != drawnBefore) drawnFrames.push_back(cpu);
  }
  const auto drawn = static_cast<double>(app->engine().framesDrawn() - framesBefore);
  state.counters["nights"] = nights;
  state.counters["frames_drawn"] = drawn;
  // While the texts hold still nothing is drawn; this is what a drawn frame costs.
  state.counters["ms_per_drawn_frame"] = drawn > 0 ? total * 1e3 / drawn : 0.0;
  if (!drawnFrames.empty()) {
    std::sort(drawnFrames.begin(), drawnFrames.end());
    state.counters["drawn_median_ms"] = drawnFrames[drawnFrames.size() / 2] * 1e3;
    state.counters["drawn_max_ms"] = drawnFrames.back() * 1e3;
  }
  log::setLevel(level);
}
BENCHMARK(BM_GameScreenNightFrame)
    ->UseManualTime()
    ->Iterations(648)  // three nights of 3.6 s at 60 frames a second
    ->Unit(benchmark::kMillisecond);

// The CPU the process uses while the game screen sits idle for 10 s of real
// time: the comic rests, nothing moves, the loop sleeps.
void BM_IdleGameScreenCpu(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  for (auto _ : state) {
    RealTimeGame fresh;
    std::ostringstream out;
    std::ostringstream err;
    engine::EngineOptions options;
    options.mode = engine::RunMode::offscreen;
    options.virtualTime = false;
    std::unique_ptr<GameApp> app = gameScreen(options, out, err);
    if (app == nullptr) {
      state.SkipWithError("no offscreen video");
      return;
    }
    const std::uint64_t framesBefore = app->engine().framesDrawn();
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    app->engine().runFor(10.0);
    const double cpu = processCpuSeconds() - cpuBefore;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    state.SetIterationTime(wall.count());
    state.counters["cpu_ms"] = cpu * 1e3;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
    state.counters["frames_drawn"] =
        static_cast<double>(app->engine().framesDrawn() - framesBefore);
  }
  log::setLevel(level);
}
BENCHMARK(BM_IdleGameScreenCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
