/*
 * Tests sliders from three sides: driven by a pointer through a whole engine, as bare value
 * arithmetic, and as layout text that must be refused. The fixture loads a small panel and binds
 * its change handler, so a press travels from engine to slider value, then to the fill, the handle
 * and the recorded list of amounts. The remaining tests need no engine: they call the fitting and
 * setting functions directly, or hand faulty layouts to a loader of their own.
 */
#include "platform/engine/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/layout_binder.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/press.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway::engine {
namespace {

// A 200-unit slider centred on the canvas, from x -100 to 100, with its fill
// and handle, as a settings panel lays one out.
constexpr std::string_view kLayout = R"json({
  "name": "panel", "stretch": true, "children": [
    {"name": "volume", "type": "slider", "size": [200, 40], "value": 0.5, "fill": "track",
     "handle": "knob", "onChange": "volumeChanged", "children": [
      {"name": "track", "type": "bar", "stretch": true},
      {"name": "knob", "type": "image", "size": [32, 32]}
    ]},
    {"name": "cover", "size": [40, 40], "position": [-200, 0], "blocksInput": true}
  ]})json";

class SliderTest : public ::testing::Test {
 protected:
  // The handler is registered before connect(), which resolves the name given as "onChange" in the
  // layout. The binder is local to this constructor, yet the handler keeps filling `heard` in the
  // tests, so a connection outlasts its binder.
  SliderTest() {
    layout = engine.layouts().loadText(kLayout, "slider.json", engine.scene().root());
    LayoutBinder binder(layout);
    binder.handler("volumeChanged",
                   [this](const HandlerCall& call) { heard.push_back(call.amount); });
    EXPECT_TRUE(binder.connect()) << binder.report();
  }
  // These helpers look nodes up by path on each call and dereference the result unchecked, so
  // renaming a node in kLayout crashes the tests rather than failing an expectation.
  Node& slider() { return *engine.scene().find("panel/volume"); }
  float value() { return slider().slider()->value; }
  float knobX() { return engine.scene().find("panel/volume/knob")->position().x; }
  float fill() { return engine.scene().find("panel/volume/track")->bar()->value; }

  testing::FreshGame fresh;
  Engine engine;
  LayoutLoad layout;
  std::vector<float> heard;
};

// No input comes before these checks, so loading alone must place the parts. The handle's x counts
// from the slider's centre: (0.5 - 0.5) * 200 = 0.
TEST_F(SliderTest, TheLayoutPlacesTheFillAndTheHandleForItsFirstValue) {
  ASSERT_TRUE(layout.errors.empty());
  EXPECT_FLOAT_EQ(value(), 0.5f);
  EXPECT_FLOAT_EQ(fill(), 0.5f);
  EXPECT_FLOAT_EQ(knobX(), 0.0f) << "the middle of the track";
  EXPECT_TRUE(canPress(slider()));
}

TEST_F(SliderTest, APressSetsTheValueWhereItLandsAndADragCarriesItAlong) {
  // (50 + 100) / 200 = 0.75, and the handle lands under the pointer at x 50.
  engine.pointerDown({50, 0});  // three quarters of the way across
  EXPECT_FLOAT_EQ(value(), 0.75f);
  EXPECT_FLOAT_EQ(knobX(), 50.0f);
  EXPECT_FLOAT_EQ(fill(), 0.75f);
  // (-60 + 100) / 200 = 0.2; the y of 30 lies beyond the slider's half height of 20.
  engine.pointerMove({-60, 30});  // off the slider: it still follows, by x only
  EXPECT_FLOAT_EQ(value(), 0.2f);
  // (-400 + 100) / 200 = -1.5, held at 0. The release at the same point changes nothing, so
  // `heard` gets no fourth entry.
  engine.pointerMove({-400, 0});  // past the left end
  EXPECT_FLOAT_EQ(value(), 0.0f);
  engine.pointerUp({-400, 0});
  EXPECT_FLOAT_EQ(value(), 0.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.75f, 0.2f, 0.0f})) << "each change once, none repeated";
  engine.pointerMove({100, 0});
  EXPECT_FLOAT_EQ(value(), 0.0f) << "let go: the pointer no longer moves it";
}

// Each obstacle is lifted before the next is set, so one alone explains each refusal.
TEST_F(SliderTest, AHiddenCoveredOrUnpressableSliderTakesNoDrag) {
  slider().setPressable(false);
  engine.pointerDown({50, 0});
  engine.pointerUp({50, 0});
  EXPECT_FLOAT_EQ(value(), 0.5f);
  slider().setPressable(true);
  slider().setActive(false);
  engine.tap({50, 0});
  EXPECT_FLOAT_EQ(value(), 0.5f);
  slider().setActive(true);
  // The cover now spans x 40 to 80. It comes after the slider among the panel's children and
  // blocks input, so the tap at 60, which would otherwise give 0.8, never reaches the slider.
  engine.scene().find("panel/cover")->setPosition({60, 0});  // a modal part over it
  engine.tap({60, 0});
  EXPECT_FLOAT_EQ(value(), 0.5f);
  EXPECT_TRUE(heard.empty());
}

// `given` goes into fit() and `kept` must come out; a step of 0 means no snapping, as 0.3 staying
// 0.3 shows.
struct FitCase {
  const char* name;
  float min, max, step, given, kept;
};

class SliderFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SliderFit, KeepsValuesWithinTheRangeOnTheStep) {
  Slider s;
  s.min = GetParam().min;
  s.max = GetParam().max;
  s.step = GetParam().step;
  EXPECT_FLOAT_EQ(s.fit(GetParam().given), GetParam().kept);
}

// Snapping rounds to the nearest whole step: 6.4 / 2.5 = 2.56 becomes 3 steps, 7.5, while 9.9 / 4
// = 2.475 becomes 2 steps, 8. NaN compares false with everything, so an ordinary clamp would let
// it through; the minimum of 0.25 tells a fallback to min from one to zero.
INSTANTIATE_TEST_SUITE_P(
    Values, SliderFit,
    ::testing::Values(FitCase{"InsideStays", 0, 1, 0, 0.3f, 0.3f},
                      FitCase{"BelowIsMin", 0, 1, 0, -2, 0}, FitCase{"AboveIsMax", 0, 1, 0, 7, 1},
                      FitCase{"NotANumberIsMin", 0.25f, 1, 0,
                              std::numeric_limits<float>::quiet_NaN(), 0.25f},
                      FitCase{"SnapsToTheNearestStep", 0, 10, 2.5f, 6.4f, 7.5f},
                      FitCase{"TheLastStepNeverPassesMax", 0, 10, 4, 9.9f, 8},
                      FitCase{"AnEmptyRangeHoldsItsOneValue", 3, 3, 0, 5, 3}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(SliderValue, ChangesNotifyOnceAndAHandlerMayDestroyTheSlider) {
  testing::FreshGame fresh;
  Scene scene;
  Node& node = scene.create("slider");
  node.addSlider();
  int calls = 0;
  node.slider()->changed.push_back([&](float) {
    ++calls;
    scene.destroy(node.id());
  });
  node.slider()->changed.push_back([&](float) { ++calls; });
  // The id is copied out first, because the handler destroys the node during the next call and
  // `node` dangles from then on.
  const NodeId id = node.id();
  EXPECT_TRUE(setSliderValue(node, 0.4f));
  EXPECT_EQ(calls, 1) << "the handler after the one that destroyed it belongs to a gone slider";
  EXPECT_FALSE(scene.alive(id));

  Node& quiet = scene.create("quiet");
  quiet.addSlider().changed.push_back([&](float) { ++calls; });
  // True here doesn't mean that the value changed: a new slider already stands at 0, so setting 0
  // succeeds without a notification.
  EXPECT_TRUE(setSliderValue(quiet, 0.0f)) << "no change";
  EXPECT_TRUE(setSliderValue(quiet, 0.9f, false)) << "set without telling";
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(quiet.slider()->value, 0.9f);
}

// `error` is a fragment to be found within the first reported message, not the whole text.
struct BadSlider {
  const char* name;
  const char* json;
  const char* error;
};

class SliderLayout : public ::testing::TestWithParam<BadSlider> {};

TEST_P(SliderLayout, ABadSliderIsAnErrorNamingItsPath) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  Scene scene;
  LayoutLoader loader;
  const LayoutLoad load = loader.loadText(GetParam().json, "bad.json", scene.root());
  // Must be an ASSERT: front() on an empty vector is undefined behaviour.
  ASSERT_FALSE(load.errors.empty());
  EXPECT_NE(load.errors.front().text().find(GetParam().error), std::string::npos)
      << load.errors.front().text();
  EXPECT_NE(load.errors.front().text().find("bad.json: s"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SliderLayout,
    ::testing::Values(
        BadSlider{"MissingFill", R"({"name": "s", "type": "slider", "fill": "track"})",
                  "slider part \"track\" is not a child"},
        BadSlider{"FillWithoutABar",
                  R"({"name": "s", "type": "slider", "fill": "t", "children": [{"name": "t"}]})",
                  "is not a value bar"},
        BadSlider{"MaxBelowMin", R"({"name": "s", "type": "slider", "min": 2, "max": 1})",
                  "must not be below"},
        BadSlider{"NegativeStep", R"({"name": "s", "type": "slider", "step": -1})",
                  "'step' must be 0 or more"}),
    [](const ::testing::TestParamInfo<BadSlider>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway::engine
