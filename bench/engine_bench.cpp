#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/press.h"
#include "platform/engine/scene_renderer.h"
#include "support/fresh_game.h"

namespace {

using namespace castaway::engine;

// An offscreen engine showing one panel with 100 labels, a mix of plain,
// coloured, wrapped and CJK texts like the game screen's inventory and tips.
struct TextPanel {
  TextPanel() {
    EngineOptions options;
    options.mode = RunMode::offscreen;
    engine = std::make_unique<Engine>(options);
    engine->start();
    Node& panel = engine->scene().create("gamePanel");
    panel.setStretch(true);
    panel.setSize({0, 0});
    panel.addImage().color = Color{30, 40, 60, 255};
    for (int i = 0; i < 100; ++i) {
      Node& label = engine->scene().create("t" + std::to_string(i), panel);
      label.setSize({200, 40});
      label.setPosition(
          {(i % 2 == 0) ? -110.0f : 110.0f, 380.0f - static_cast<float>(i / 2) * 15.0f});
      TextWidget& text = label.addText();
      text.fontSize = 16;
      switch (i % 4) {
        case 0:
          text.text = "<color=#FBE637FF>Food</color> x" + std::to_string(i);
          break;
        case 1:
          text.text = "得到了一张<color=#ff0000>发烧</color>药 x" + std::to_string(i);
          break;
        case 2:
          text.text = "Day " + std::to_string(i) + " of a long stay on the island";
          break;
        default:
          text.text = "カードを手に入れた " + std::to_string(i);
          break;
      }
    }
  }

  castaway::testing::FreshGame fresh;
  std::unique_ptr<Engine> engine;
};

// A frame whose labels are unchanged: each costs a comparison and a copy.
void BM_TextPanelFrameCached(benchmark::State& state) {
  TextPanel panel;
  SceneRenderer* renderer = panel.engine->renderer();
  if (renderer == nullptr) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  renderer->draw(panel.engine->scene());
  for (auto _ : state) {
    renderer->draw(panel.engine->scene());
  }
}
BENCHMARK(BM_TextPanelFrameCached)->Unit(benchmark::kMicrosecond);

// The same frame with every label laid out and drawn again.
void BM_TextPanelFrameUncached(benchmark::State& state) {
  TextPanel panel;
  SceneRenderer* renderer = panel.engine->renderer();
  if (renderer == nullptr) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  for (auto _ : state) {
    renderer->forgetTexts();
    renderer->draw(panel.engine->scene());
  }
}
BENCHMARK(BM_TextPanelFrameUncached)->Unit(benchmark::kMicrosecond);

// A press of a button wired by a layout: three handlers, each a bound call
// with its sender, too large for std::function to hold without the heap.
void BM_ButtonPress(benchmark::State& state) {
  castaway::testing::FreshGame fresh;
  Scene scene;
  Node& ok = scene.create("ok");
  ok.addButton();
  int presses = 0;
  for (int i = 0; i < 3; ++i) {
    const std::function<void(int)> call = [&presses](int n) { presses += n; };
    const std::string sender = "handler" + std::to_string(i);
    ok.button()->clicks.add([call, sender] { call(static_cast<int>(sender.size())); });
  }
  const NodeId id = ok.id();
  for (auto _ : state) press(scene, id);
  benchmark::DoNotOptimize(presses);
}
BENCHMARK(BM_ButtonPress);

// One frame of a headless engine with two frame listeners (the game's own
// and a screen's), nothing else moving.
void BM_FrameListeners(benchmark::State& state) {
  castaway::testing::FreshGame fresh;
  Engine engine;
  double total = 0.0;
  const std::array<double, 3> weights{1.0, 0.5, 0.25};
  engine.addFrameListener([&total](double dt) { total += dt; });
  engine.addFrameListener([&total, weights](double dt) { total += dt * weights[1]; });
  for (auto _ : state) engine.runFor(1.0 / 60.0);
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_FrameListeners);

}  // namespace
