/*
 * Tests timed animation states on a clock that moves only when a test advances it, so events and
 * curve values can be checked at exact moments. The JSON is parsed once into a shared asset; the
 * fixture has the TimeSource make a controller for it, sends curve values into a map and records
 * the operations that events call. A test starts a state with play or crossFade, advances the
 * clock, then reads those records. Handlers run in the middle of a step, with the clock at the
 * event's own moment, so one that changes speed, switches state or starts a tween affects the rest
 * of that same step.
 */
#include "platform/time/animation_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/animation_json.h"
#include "platform/time/time_source.h"
#include "platform/time/tween.h"
#include "support/log_capture.h"
#include "support/param_names.h"

namespace castaway {
namespace {

// A day transition, an opening subtitle, a looping blink and two poses to
// cross-fade between.
constexpr const char* kAnimations = R"({
  "default": "idle",
  "states": {
    "idle": {"duration": 0},
    "FadeInOut": {
      "duration": 2.0,
      "curves": [{"path": "mask", "property": "alpha",
                  "keys": [[0, 0], [0.5, 1], [1.5, 1], [2, 0]]}],
      "events": [{"time": 0.5, "call": "updateInfo"},
                 {"time": 1.0, "call": "nextDay"},
                 {"time": 2.0, "call": "bonusMoneyDialog"}]
    },
    "openTextAnima": {
      "duration": 1.0,
      "events": [{"time": 0.2, "call": "nextSubtitle"}, {"time": 0.8, "call": "fadeDone"}]
    },
    "subTitleStop": {"duration": 0.5, "events": [{"time": 0.1, "call": "stopped"}]},
    "blink": {
      "duration": 1.0, "loop": true,
      "events": [{"time": 0, "call": "start"}, {"time": 0.5, "call": "mid"},
                 {"time": 1.0, "call": "end"}]
    },
    "dark": {"duration": 2.0, "curves": [{"path": "mask", "property": "alpha", "keys": [[0, 0]]},
                                          {"path": "logo", "property": "x", "keys": [[0, 5]]}]},
    "light": {"duration": 2.0, "curves": [{"path": "mask", "property": "alpha", "keys": [[0, 1]]}]},
    "again": {"duration": 1.0, "events": [{"time": 0.5, "call": "again"}]}
  }
})";

// Parsed on the first call and shared by the tests after that, as the asset is const. EXPECT_TRUE
// does not stop a test, so after a parse error the asset is still returned, and the parser's
// message is what to read first.
std::shared_ptr<const AnimatorAsset> animations() {
  static const std::shared_ptr<const AnimatorAsset> asset = [] {
    const AnimatorLoad load = parseAnimator(kAnimations, "test");
    EXPECT_TRUE(load.ok()) << load.error;
    return load.asset;
  }();
  return asset;
}

// One operation called by an event. The time is read from the clock inside the handler, so it is
// the event's moment and not the end of the step: within a single advance of 5 s, updateInfo is
// still recorded at 0.5.
struct Fired {
  std::string operation;
  double at;
  friend bool operator==(const Fired&, const Fired&) = default;
};

// The animated overlay: properties the curves reach, a record of the
// operations its events called, and the moment each was called.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : overlay(std::make_shared<int>(0)) {
    animator = time.makeAnimator(
        Owner::of(overlay), animations(),
        [this](std::string_view path, std::string_view property) { return bind(path, property); });
    // Receives the operations a test has not bound by name. A handler set with bindOperation takes
    // the call instead, so it has to add to `fired` itself if the test wants to see it there.
    animator->setOperationFallback([this](std::string_view name) {
      fired.push_back({std::string(name), time.now()});
      return true;
    });
  }

  // Resolves a curve's path and property to a setter. Only the two properties the JSON animates
  // are known; others get an empty binding. The setter copies the key because it is called long
  // after this function has returned.
  PropertyBinding bind(std::string_view path, std::string_view property) {
    const std::string key = std::string(path) + "." + std::string(property);
    if (key != "mask.alpha" && key != "logo.x") return {};
    return {Owner::of(overlay), [this, key](float v) { values[key] = v; }};
  }
  // Advances by whole frames and shortens the last one to end on time: 5 s in frames of 0.37 is
  // thirteen full frames (4.81) and one of 0.19. The tolerance keeps rounding in the summed time
  // from adding a sliver of a frame at the end.
  void runFor(double seconds, double frame) {
    const double until = time.now() + seconds;
    while (time.now() < until - 1e-12) time.advance(std::min(frame, until - time.now()));
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Fired& f : fired) out.push_back(f.operation);
    return out;
  }

  // Declared first and so destroyed last, after the controller that was made from it.
  TimeSource time;
  // Its value does not matter, only its lifetime: it is the controller's owner, and a test resets
  // it to see what happens when the owner is gone.
  std::shared_ptr<int> overlay;
  std::shared_ptr<AnimationController> animator;
  std::map<std::string, float> values;
  std::vector<Fired> fired;
};

// One long step, sixtieths and odd frames all see the same events at the
// same moments. The night slows the fade to half speed, as after a death.
class AnimatorFrames : public AnimatorTest, public ::testing::WithParamInterface<double> {};

// At 1.0 the handler halves the speed, so the second of clip time still to play takes two seconds
// and the last event comes at 1 + 2 = 3.0. With a single 5 s frame this holds only if the new
// speed applies from the event onward, within the step.
TEST_P(AnimatorFrames, EventsFireInOrderAtTheirMomentsWhateverTheFrames) {
  animator->bindOperation("nextDay", [this] {
    fired.push_back({"nextDay", time.now()});
    animator->setSpeed(0.5);
  });
  ASSERT_TRUE(animator->play("FadeInOut"));
  runFor(5.0, GetParam());
  const std::vector<Fired> expected = {
      {"updateInfo", 0.5}, {"nextDay", 1.0}, {"bonusMoneyDialog", 3.0}};
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fired[i].operation, expected[i].operation);
    EXPECT_NEAR(fired[i].at, expected[i].at, 1e-9);
  }
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.0f);
  EXPECT_FALSE(animator->isPlaying());
}

// 5.0 covers the whole run in one step, 0.5 puts frame ends exactly on the events, and 0.37 and
// 0.0999 make events fall inside frames. The name generator is needed because a test name may not
// contain a decimal point.
INSTANTIATE_TEST_SUITE_P(FrameLengths, AnimatorFrames,
                         ::testing::Values(5.0, 1.0 / 60.0, 0.37, 0.5, 0.0999),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return castaway::testing::secondsName(info.param);
                         });

// The checks fall at 0.25, 1.0 and 1.75 s: halfway up the first ramp, on the flat part, and
// halfway down the last ramp.
TEST_F(AnimatorTest, PropertiesFollowTheCurves) {
  animator->play("FadeInOut");
  time.advance(0.25);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.5f);
  time.advance(0.75);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 1.0f);
  time.advance(0.75);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.5f);
}

// Two full passes and a quarter of the third. At each whole second the event at the end of one
// pass fires before the one at the start of the next. The normalized time keeps counting passes
// (2.25), while the state time wraps (0.25).
TEST_F(AnimatorTest, OneLongStepFiresEveryEventOfEveryLoop) {
  animator->play("blink");
  time.advance(2.25);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"start", "mid", "end", "start", "mid", "end", "start"}));
  EXPECT_NEAR(fired[3].at, 1.0, 1e-9);
  EXPECT_NEAR(fired[4].at, 1.5, 1e-9);
  EXPECT_NEAR(animator->normalizedTime(), 2.25, 1e-9);
  EXPECT_NEAR(animator->stateTime(), 0.25, 1e-9);
  EXPECT_TRUE(animator->isPlaying());
}

// The same 3.7 s are played in short frames on the fixture's clock and in one step on a separate
// clock. Only names and their order are compared here, not the moments.
TEST_F(AnimatorTest, LoopingEventsMatchBetweenOneStepAndManyFrames) {
  animator->play("blink");
  runFor(3.7, 1.0 / 60.0);
  const std::vector<Fired> framed = fired;
  fired.clear();
  testing::LogCapture quiet;  // no resolver: its curves are reported unbound
  TimeSource other;
  auto again = other.makeAnimator(Owner::of(overlay), animations());
  std::vector<std::string> names;
  again->setOperationFallback([&](std::string_view name) {
    names.emplace_back(name);
    return true;
  });
  again->play("blink");
  other.advance(3.7);
  ASSERT_EQ(names.size(), framed.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], framed[i].operation);
}

// The clock runs on while the controller is frozen, so the event at clip time 0.5 is called at
// 0.25 + 10 + 0.25 = 10.5. All three lengths are exact in binary, which allows the strict
// comparison.
TEST_F(AnimatorTest, SpeedZeroFreezesAndSpeedOneResumes) {
  animator->play("FadeInOut");
  time.advance(0.25);
  animator->setSpeed(0.0);  // stopAnima
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_FALSE(time.isAnimating());
  time.advance(10.0);
  EXPECT_TRUE(fired.empty());
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.5f);
  EXPECT_NEAR(animator->stateTime(), 0.25, 1e-12);
  animator->setSpeed(1.0);
  time.advance(0.25);
  EXPECT_EQ(names(), std::vector<std::string>{"updateInfo"});
  EXPECT_DOUBLE_EQ(fired[0].at, 10.5);
}

// Each 3 s run outlasts the 2 s state. Playing the state that is already current must start it
// from zero again, giving three more events, rather than count as nothing to do.
TEST_F(AnimatorTest, PlayRestartsAStateThatHasEnded) {
  // Every night plays the same fade again.
  animator->play("FadeInOut");
  time.advance(3.0);
  EXPECT_EQ(fired.size(), 3u);
  animator->play("FadeInOut");
  EXPECT_TRUE(animator->isPlaying());
  time.advance(3.0);
  EXPECT_EQ(fired.size(), 6u);
}

// The stop state starts at 0.2, when the handler runs, so its own event at 0.1 is called at 0.3,
// all inside one step.
TEST_F(AnimatorTest, AHandlerThatSwitchesStateHandsTheRestOfTheStepToTheNewState) {
  // A tap during the subtitle: the stop state takes over at the event's
  // moment; the subtitle's later event never fires.
  animator->bindOperation("nextSubtitle", [this] {
    fired.push_back({"nextSubtitle", time.now()});
    animator->play("subTitleStop");
  });
  animator->play("openTextAnima");
  time.advance(1.0);
  EXPECT_EQ(names(), (std::vector<std::string>{"nextSubtitle", "stopped"}));
  EXPECT_NEAR(fired[1].at, 0.3, 1e-9);
  EXPECT_EQ(animator->state(), "subTitleStop");
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-9);  // 0.8 s left, clamped at its end
}

// Each restart begins at the event's moment, so the calls are 0.5 s apart however long the step
// is; the last 0.25 s is too short for a fifth.
TEST_F(AnimatorTest, AHandlerMayRestartItsOwnState) {
  int count = 0;
  animator->bindOperation("again", [&] {
    ++count;
    animator->play("again");
  });
  animator->play("again");
  time.advance(2.25);
  EXPECT_EQ(count, 4);  // at 0.5, 1.0, 1.5 and 2.0
}

// The event sits at time 0 of the state, so each restart makes it due again without using up any
// time. Only a limit on such switches lets the step end.
TEST_F(AnimatorTest, HandlersThatSwitchForeverAtOneMomentAreCut) {
  testing::LogCapture log;
  animator->bindOperation("start", [this] { animator->play("blink"); });
  animator->play("blink");
  time.advance(0.1);  // returns: the switching is cut off, not endless
  EXPECT_TRUE(log.contains("keep switching states"));
}

// A quarter into the fade, alpha is 0 × 0.75 + 1 × 0.25 = 0.25. A property that only one side
// animates is not weighted: x stays 5 and does not sink to 3.75.
TEST_F(AnimatorTest, CrossFadeBlendsByWeight) {
  animator->play("dark");
  time.advance(0.1);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.0f);
  ASSERT_TRUE(animator->crossFade("light", 1.0));
  EXPECT_TRUE(animator->isFading());
  time.advance(0.25);
  EXPECT_FLOAT_EQ(animator->blendWeight(), 0.25f);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.25f);
  EXPECT_FLOAT_EQ(values["logo.x"], 5.0f);  // only the old state animates it: its value holds
  time.advance(0.5);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 0.75f);
  time.advance(0.25);
  EXPECT_FALSE(animator->isFading());
  EXPECT_FLOAT_EQ(animator->blendWeight(), 1.0f);
  EXPECT_FLOAT_EQ(values["mask.alpha"], 1.0f);
}

// At half speed, 2 s on the clock are 1 s of clip time, half of the 2 s fade. Frozen, the weight
// stands still; the remaining second then completes it.
TEST_F(AnimatorTest, CrossFadeRunsOnControllerTimeAndFreezesWithIt) {
  animator->play("dark");
  animator->setSpeed(0.5);
  animator->crossFadeNormalized("light", 1.0);  // as long as "light": 2 s of clip time
  time.advance(2.0);
  EXPECT_FLOAT_EQ(animator->blendWeight(), 0.5f);
  animator->setSpeed(0.0);
  time.advance(5.0);
  EXPECT_FLOAT_EQ(animator->blendWeight(), 0.5f);
  animator->setSpeed(1.0);
  time.advance(1.0);
  EXPECT_FALSE(animator->isFading());
}

// During the fade the old state would pass its events at 0.5 and 1.0, yet neither is called. The
// new state's events fire from the start, even while its weight is still small.
TEST_F(AnimatorTest, OnlyTheStateFadedIntoFiresEvents) {
  animator->play("FadeInOut");
  time.advance(0.4);
  animator->crossFade("openTextAnima", 1.0);
  time.advance(1.0);
  EXPECT_EQ(names(), (std::vector<std::string>{"nextSubtitle", "fadeDone"}));
}

TEST_F(AnimatorTest, UnknownStateChangesNothing) {
  testing::LogCapture log;
  animator->play("FadeInOut");
  EXPECT_FALSE(animator->play("FadeOutIn"));
  EXPECT_FALSE(animator->crossFade("FadeOutIn", 1.0));
  EXPECT_EQ(animator->state(), "FadeInOut");
  EXPECT_TRUE(log.contains("no state \"FadeOutIn\""));
}

TEST_F(AnimatorTest, UnboundOperationIsLoggedOncePerName) {
  testing::LogCapture log;
  // Without this the fixture's fallback would take each name and nothing would be reported as
  // unbound.
  animator->setOperationFallback(nullptr);
  animator->play("blink");
  time.advance(3.0);
  int startLines = 0;
  for (const std::string& line : log.lines())
    startLines += line.find("\"start\"") != std::string::npos;
  EXPECT_EQ(startLines, 1);
  EXPECT_TRUE(log.contains("no operation \"mid\""));
}

TEST_F(AnimatorTest, UnknownPropertyIsReportedAndGoneTargetsAreSkipped) {
  testing::LogCapture log;
  auto mask = std::make_shared<float>(0.0f);
  // The setter holds a plain pointer because a captured shared_ptr would keep the mask alive, and
  // the reset below would destroy nothing. The owner in the binding is what stops the setter from
  // running on a freed mask.
  float* raw = mask.get();
  int writes = 0;
  auto other = time.makeAnimator(Owner::of(overlay), animations(),
                                 [&](std::string_view path, std::string_view) -> PropertyBinding {
                                   if (path != "mask") return {};
                                   return {Owner::of(mask), [raw, &writes](float v) {
                                             *raw = v;
                                             ++writes;
                                           }};
                                 });
  // Checked before play: bindings are resolved when the controller is made, not when a state first
  // needs them.
  EXPECT_TRUE(log.contains("nothing to animate at \"logo\" property \"x\""));
  other->play("FadeInOut");
  time.advance(0.25);
  EXPECT_FLOAT_EQ(*mask, 0.5f);
  const int before = writes;
  mask.reset();  // the mask node is destroyed; its setter must not run again
  time.advance(0.5);
  EXPECT_EQ(writes, before);
  // Only the mask's binding is dead. The controller belongs to the overlay, which still exists, so
  // the state plays on.
  EXPECT_TRUE(other->isPlaying());
}

// The fixture's pointer is the only one keeping the overlay alive, so the reset ends it. Three
// events would have been due in these 3 s.
TEST_F(AnimatorTest, ControllerOfAGoneOwnerDoesNothing) {
  animator->play("FadeInOut");
  overlay.reset();
  time.advance(3.0);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(animator->isPlaying());
}

// The clock must not keep a controller alive by itself. The empty record also shows that play does
// not call the event at time 0 at once; it waits for the next step.
TEST_F(AnimatorTest, ControllerDroppedByItsHolderIsNoLongerStepped) {
  std::weak_ptr<AnimationController> watch = animator;
  animator->play("blink");
  animator.reset();
  time.advance(1.0);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(time.isAnimating());
}

// The event comes at 2.0 in a step that ends at 2.5, so the 1 s tween is already half done.
// Counted from the end of the step, it would not have moved yet.
TEST_F(AnimatorTest, TweenStartedByAnEventCountsFromTheEvent) {
  // The morning bonus alert pops in when the event fires, mid-step.
  auto box = std::make_shared<Vec2>(Vec2{1.0f, 1.0f});
  Vec2* raw = box.get();
  animator->bindOperation("bonusMoneyDialog", [&] {
    time.tweens().play(tweenFromTo(Owner::of(box),
                                   Vec2Property{nullptr, [raw](Vec2 v) { *raw = v; }},
                                   Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f}, 1.0));
  });
  animator->play("FadeInOut");
  time.advance(2.5);
  EXPECT_FLOAT_EQ(box->x, 0.5f);
}

TEST_F(AnimatorTest, ControllerMadeByADelayedCallCatchesUp) {
  // The ending animation is created 1 s in, and starts at once.
  testing::LogCapture quiet;
  // Held outside the callback, since a controller with no holder is dropped and would not be
  // stepped.
  std::shared_ptr<AnimationController> ending;
  Lifetime panel;
  std::vector<std::string> seen;
  time.timers().schedule(panel.owner(), "comicPlay", 1.0, [&] {
    ending = time.makeAnimator(Owner::of(overlay), animations());
    ending->setOperationFallback([&](std::string_view name) {
      seen.push_back(std::string(name) + "@" + std::to_string(time.now()));
      return true;
    });
    ending->play("FadeInOut");
  });
  // The timer fires at 1.0 and the new controller gets the remaining second of this step. An event
  // exactly at the end of the step, at 2.0, is included; the third would come at 3.0.
  time.advance(2.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"updateInfo@1.500000", "nextDay@2.000000"}));
}

// What a script's wait-idle waits for: a state that ends, or a fade, but
// not a looping state, which never comes to rest.
TEST_F(AnimatorTest, SettlingLastsUntilAStateEndsButALoopNeverSettles) {
  runFor(1.0 / 60, 1.0 / 60);
  EXPECT_FALSE(time.isSettling()) << "the default state has no length";
  ASSERT_TRUE(animator->play("FadeInOut"));
  EXPECT_TRUE(time.isSettling());
  // Stops 0.01 s short of the 2 s state's end; the next run goes 0.01 s past it.
  runFor(1.99, 1.0 / 60);
  EXPECT_TRUE(time.isSettling());
  runFor(0.02, 1.0 / 60);
  EXPECT_FALSE(time.isSettling());

  ASSERT_TRUE(animator->play("blink"));
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_FALSE(time.isSettling()) << "a loop plays for ever";

  ASSERT_TRUE(animator->play("dark"));
  // The fade has an end even though its target has none, so this settles after 0.5 s while the
  // loop keeps playing.
  ASSERT_TRUE(animator->crossFade("blink", 0.5));
  EXPECT_TRUE(time.isSettling()) << "fading into the loop";
  runFor(0.51, 1.0 / 60);
  EXPECT_FALSE(animator->isFading());
  EXPECT_FALSE(time.isSettling());

  ASSERT_TRUE(animator->play("FadeInOut"));
  // A frozen state would never reach its end, so waiting for it would not finish. Restoring the
  // speed makes it count again.
  animator->setSpeed(0.0);
  EXPECT_FALSE(time.isSettling()) << "frozen";
  animator->setSpeed(1.0);
  EXPECT_TRUE(time.isSettling());
  overlay.reset();
  EXPECT_FALSE(time.isSettling()) << "its owner is gone";
}

}  // namespace
}  // namespace castaway
