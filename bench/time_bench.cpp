/*
 * Measures the cost of advancing a TimeSource by one simulated frame under loads of tweens, timers
 * and animators, and the cost of restarting one timer among many. Each benchmark fills a fresh
 * TimeSource outside the timed loop and keeps the owner of that work alive until the loop is over.
 * Time moves only through advance with a fixed step, so the simulated load does not depend on how
 * fast the machine runs.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/time/animation_json.h"
#include "platform/time/time_source.h"
#include "platform/time/tween.h"

namespace {

using castaway::Ease;
using castaway::FloatProperty;
using castaway::Lifetime;
using castaway::TimeSource;

constexpr double kFrame = 1.0 / 60.0;

// One frame with 1000 tweens moving at once (long enough never to end).
void BM_TimeStep1000Tweens(benchmark::State& state) {
  TimeSource time;
  Lifetime owner;
  std::vector<float> values(1000, 0.0f);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The setter keeps a raw pointer into values, so the vector has its full size before the first
    // one is taken. At 1/60 a step, a length of 1e9 takes 6e10 steps.
    float* v = &values[i];
    time.tweens().play(
        castaway::tweenFromTo(owner.owner(), FloatProperty{nullptr, [v](float x) { *v = x; }}, 0.0f,
                              1.0f, 1e9, i % 2 == 0 ? Ease::outCubic : Ease::outBack));
  }
  for (auto _ : state) {
    time.advance(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TimeStep1000Tweens);

// One frame with 1000 calls pending, none of them due: what an idle screen
// with many timers costs per frame.
void BM_TimeStep1000PendingCalls(benchmark::State& state) {
  TimeSource time;
  Lifetime owner;
  for (int i = 0; i < 1000; ++i) {
    time.timers().schedule(owner.owner(), "call" + std::to_string(i), 1e9 + i, [] {});
  }
  for (auto _ : state) {
    time.advance(kFrame);
    benchmark::DoNotOptimize(time.nextDueIn());
  }
}
BENCHMARK(BM_TimeStep1000PendingCalls);

// One frame with 1000 repeating calls, each every second, their phases
// spread so that about 17 fall due in every frame.
void BM_TimeStep1000RepeatingCalls(benchmark::State& state) {
  TimeSource time;
  Lifetime owner;
  int runs = 0;
  for (int i = 0; i < 1000; ++i) {
    // The phases run from 0 to 0.999 with a period of 1, so 1000 / 60 gives 16.7 runs a step on
    // average.
    time.timers().repeating(owner.owner(), "tick" + std::to_string(i), i / 1000.0, 1.0,
                            [&runs] { ++runs; });
  }
  for (auto _ : state) time.advance(kFrame);
  benchmark::DoNotOptimize(runs);
  // Counts callbacks that ran, not steps, so the rate reads as calls per second.
  state.SetItemsProcessed(runs);
}
BENCHMARK(BM_TimeStep1000RepeatingCalls);

// Restarting one named delay (a tip shown again) among 1000 pending calls.
void BM_TimeRescheduleAmong1000(benchmark::State& state) {
  TimeSource time;
  Lifetime owner;
  for (int i = 0; i < 1000; ++i) {
    time.timers().schedule(owner.owner(), "call" + std::to_string(i), 10.0 + i, [] {});
  }
  for (auto _ : state) {
    // The clock stands still here, so the delay of 1.0 never falls due and stays ahead of the
    // others, at 10 to 1009. The first pass has nothing to cancel.
    time.timers().cancel(owner.owner(), "delayHideTips");
    time.timers().schedule(owner.owner(), "delayHideTips", 1.0, [] {});
    benchmark::DoNotOptimize(time.timers().isPending(owner.owner(), "delayHideTips"));
  }
}
BENCHMARK(BM_TimeRescheduleAmong1000);

// One frame with 100 looping animations, each with two curves and events.
void BM_TimeStep100Animators(benchmark::State& state) {
  const auto load = castaway::parseAnimator(R"({"states": {"loop": {
      "duration": 1.0, "loop": true,
      "curves": [{"property": "alpha", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                 {"property": "y", "keys": [[0, 0], [1, 10]]}],
      "events": [{"time": 0.25, "call": "a"}, {"time": 0.75, "call": "b"}]}}})",
                                            "bench");
  TimeSource time;
  auto owner = std::make_shared<int>(0);
  std::vector<float> values(200, 0.0f);
  std::vector<std::shared_ptr<castaway::AnimationController>> animators;
  int events = 0;
  for (int i = 0; i < 100; ++i) {
    // Animator i owns two neighbouring floats: for i = 3, alpha goes to values[6] and y to
    // values[7].
    float* slot = &values[static_cast<std::size_t>(i) * 2];
    auto controller = time.makeAnimator(
        castaway::Owner::of(owner), load.asset,
        [&, slot](std::string_view, std::string_view property) {
          float* v = property == "alpha" ? slot : slot + 1;
          return castaway::PropertyBinding{castaway::Owner::of(owner), [v](float x) { *v = x; }};
        });
    // The count is raised before the test, so the fallback returns true. Two events a loop from
    // 100 animators make about 3.3 a step.
    controller->setOperationFallback([&events](std::string_view) { return ++events > 0; });
    controller->play("loop");
    animators.push_back(std::move(controller));
  }
  for (auto _ : state) time.advance(kFrame);
  benchmark::DoNotOptimize(values.data());
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_TimeStep100Animators);

}  // namespace
