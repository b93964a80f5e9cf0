// A list of 32 rows like the achievement list: what a frame costs while it
// glides, and what it costs when it stands still.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/context/game_context.h"
#include "platform/core/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/scroll_view.h"
#include "real_time_game.h"

namespace {

using namespace castaway::engine;
using castaway::processCpuSeconds;
using castaway::RealTimeGame;

// 32 rows of an icon, a name and a progress text in a view 560 high, on an
// offscreen engine at 540 x 960.
struct ScrollList {
  explicit ScrollList(bool realTime) {
    EngineOptions options;
    options.mode = RunMode::offscreen;
    if (realTime) options.virtualTime = false;
    engine = std::make_unique<Engine>(options);
    started = engine->start();
    Node& view = engine->scene().create("listObj");
    view.setSize({400, 560});
    view.addScroll();
    view.addImage().color = Color{20, 30, 50, 255};
    Node& content = engine->scene().create("listContent", view);
    content.setAnchor({0.5f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    content.setSize({400, 32 * 100});
    for (int i = 0; i < 32; ++i) {
      Node& row = engine->scene().create("item" + std::to_string(i + 1), content);
      row.setAnchor({0.5f, 1.0f});
      row.setPivot({0.5f, 1.0f});
      row.setPosition({0, -100.0f * static_cast<float>(i)});
      row.setSize({400, 96});
      row.addImage().color = Color{60, 70, 90, 255};
      row.addButton();
      Node& icon = engine->scene().create("icon", row);
      icon.setPosition({-150, 0});
      icon.setSize({72, 72});
      icon.addImage().color = Color{200, 170, 60, 255};
      Node& name = engine->scene().create("achiName", row);
      name.setPosition({40, 16});
      name.setSize({280, 32});
      name.addText().text = "Achievement number " + std::to_string(i + 1);
      Node& progress = engine->scene().create("progressTxt", row);
      progress.setPosition({40, -20});
      progress.setSize({280, 28});
      progress.addText().text = std::to_string(i % 10) + "/10";
    }
    view_ = view.id();
  }
  Node& view() { return *engine->scene().find(view_); }

  RealTimeGame game;
  std::unique_ptr<Engine> engine;
  bool started = false;
  NodeId view_;
};

// One frame of the gliding list: the offset moves, every shown row is drawn
// again (clipped to the view), no label is laid out again.
void BM_ScrollListGlidingFrame(benchmark::State& state) {
  ScrollList list(false);
  if (!list.started) {
    state.SkipWithError("no offscreen video");
    return;
  }
  list.engine->frame();
  float offset = 0.0f;
  for (auto _ : state) {
    offset = offset >= 2000.0f ? 0.0f : offset + 7.0f;
    scrollTo(list.view(), offset);
    list.engine->frame();
  }
}
BENCHMARK(BM_ScrollListGlidingFrame)->Unit(benchmark::kMicrosecond);

// The CPU time of 5 s of real time once a flick has glided to a stop: the
// loop draws nothing and sleeps.
void BM_IdleScrollListCpu(benchmark::State& state) {
  for (auto _ : state) {
    ScrollList list(true);
    if (!list.started) {
      state.SkipWithError("no offscreen video");
      return;
    }
    list.engine->pointerDown({0, -100});
    list.engine->runFor(1.0 / 60);
    list.engine->pointerMove({0, -60});
    list.engine->runFor(1.0 / 60);
    list.engine->pointerMove({0, -20});
    list.engine->pointerUp({0, -20});
    list.engine->runFor(3.0);  // the glide ends well within this
    const std::uint64_t framesBefore = list.engine->framesDrawn();
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    list.engine->runFor(5.0);
    const double cpu = processCpuSeconds() - cpuBefore;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    state.SetIterationTime(wall.count());
    state.counters["offset"] = scrollOffset(list.view());
    state.counters["cpu_ms"] = cpu * 1e3;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
    state.counters["frames_drawn"] = static_cast<double>(list.engine->framesDrawn() - framesBefore);
  }
}
BENCHMARK(BM_IdleScrollListCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
