#include "platform/time/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/time/time_source.h"
#include "support/log_capture.h"
#include "support/param_names.h"

namespace castaway {
namespace {

// A record of which call ran at which game time.
struct Ran {
  std::string name;
  double at;
};

class SchedulerTest : public ::testing::Test {
 protected:
  Scheduler::Call record(std::string name) {
    return [this, name] { ran.push_back({name, time.now()}); };
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Ran& r : ran) out.push_back(r.name);
    return out;
  }

  TimeSource time;
  Lifetime screen;
  std::vector<Ran> ran;
};

TEST_F(SchedulerTest, CallIsPendingUntilDueThenRunsOnce) {
  time.timers().schedule(screen.owner(), "delayToDie", 3.0, record("delayToDie"));
  time.advance(2.9);
  EXPECT_TRUE(time.timers().isPending(screen.owner(), "delayToDie"));
  EXPECT_NEAR(time.timers().dueIn(screen.owner(), "delayToDie"), 0.1, 1e-9);
  EXPECT_TRUE(ran.empty());
  time.advance(0.1);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_DOUBLE_EQ(ran[0].at, 3.0);
  EXPECT_FALSE(time.timers().isPending(screen.owner(), "delayToDie"));
  time.advance(10.0);
  EXPECT_EQ(ran.size(), 1u);
}

// Whatever the frame length, the calls run in due order (ties in the order
// they were scheduled) and each sees the clock at its own due time.
class SchedulerFrames : public SchedulerTest, public ::testing::WithParamInterface<double> {};

TEST_P(SchedulerFrames, CallsRunInDueOrderAtTheirOwnMoment) {
  time.timers().schedule(screen.owner(), "late", 1.0, record("late"));
  time.timers().schedule(screen.owner(), "first", 0.2, record("first"));
  time.timers().schedule(screen.owner(), "tieA", 0.5, record("tieA"));
  time.timers().schedule(screen.owner(), "tieB", 0.5, record("tieB"));
  const double frame = GetParam();
  while (time.now() < 1.5) time.advance(frame);
  ASSERT_EQ(names(), (std::vector<std::string>{"first", "tieA", "tieB", "late"}));
  EXPECT_NEAR(ran[0].at, 0.2, 1e-9);
  EXPECT_NEAR(ran[1].at, 0.5, 1e-9);
  EXPECT_NEAR(ran[2].at, 0.5, 1e-9);
  EXPECT_NEAR(ran[3].at, 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, SchedulerFrames,
                         ::testing::Values(1.5, 1.0 / 60.0, 0.37, 0.5),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return castaway::testing::secondsName(info.param);
                         });

TEST_F(SchedulerTest, SchedulingAPendingNameRestartsItsTimer) {
  // A second tip within its display time restarts the hiding delay.
  time.timers().schedule(screen.owner(), "delayHideTips", 1.0, record("hide1"));
  time.advance(0.6);
  time.timers().schedule(screen.owner(), "delayHideTips", 1.0, record("hide2"));
  time.advance(0.6);
  EXPECT_TRUE(ran.empty());
  time.advance(0.4);
  ASSERT_EQ(names(), std::vector<std::string>{"hide2"});
  EXPECT_NEAR(ran[0].at, 1.6, 1e-9);
}

TEST_F(SchedulerTest, NamesArePerOwner) {
  Lifetime fateGear;
  time.timers().schedule(screen.owner(), "dailyBonus", 0.5, record("title"));
  time.timers().schedule(fateGear.owner(), "dailyBonus", 1.0, record("fateGear"));
  EXPECT_TRUE(time.timers().cancel(screen.owner(), "dailyBonus"));
  EXPECT_TRUE(time.timers().isPending(fateGear.owner(), "dailyBonus"));
  time.advance(1.0);
  EXPECT_EQ(names(), std::vector<std::string>{"fateGear"});
}

TEST_F(SchedulerTest, CancelAndCancelAll) {
  Lifetime other;
  time.timers().schedule(screen.owner(), "a", 1.0, record("a"));
  time.timers().schedule(screen.owner(), "b", 2.0, record("b"));
  time.timers().repeating(screen.owner(), "c", 0.0, 0.5, record("c"));
  time.timers().schedule(other.owner(), "a", 1.0, record("other"));
  EXPECT_FALSE(time.timers().cancel(screen.owner(), "nothing"));
  EXPECT_TRUE(time.timers().cancel(screen.owner(), "a"));
  EXPECT_FALSE(time.timers().cancel(screen.owner(), "a"));
  EXPECT_EQ(time.timers().cancelAll(screen.owner()), 2u);
  EXPECT_EQ(time.timers().pendingCount(), 1u);
  time.advance(5.0);
  EXPECT_EQ(names(), std::vector<std::string>{"other"});
}

TEST_F(SchedulerTest, RepeatKeepsItsCadenceThroughOneLongStep) {
  // The logo step: 0.2 s after start, then every 2 s.
  time.timers().repeating(screen.owner(), "logo", 0.2, 2.0, record("logo"));
  time.advance(9.0);
  ASSERT_EQ(ran.size(), 5u);
  for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_NEAR(ran[i].at, 0.2 + 2.0 * i, 1e-9);
  EXPECT_TRUE(time.timers().isPending(screen.owner(), "logo"));
}

// A repeat runs at each of its moments whatever the frame length, so a
// headless run with long steps sees what a player at 60 fps sees: a 0.5 s
// repeat runs at 0.5, 1.0, 1.5 ..., each run seeing the clock at its own
// moment. That holds for one started between steps and for one started by
// a tween's callback in the middle of a step.
struct RepeatCase {
  const char* name;
  double frame;
  bool fromATween;  // started by a sequence's callback at 0.3 s, else at 0
  double delay;
};

void PrintTo(const RepeatCase& c, std::ostream* out) {
  *out << c.name;
}

class RepeatFrames : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {
 protected:
  static constexpr double kEnd = 3.25;  // no moment falls on it

  // Starts `start()` at 0, or from a callback 0.3 s into a sequence.
  void startAt(bool fromATween, std::function<void()> start) {
    if (!fromATween) {
      start();
      return;
    }
    Sequence sequence(screen.owner());
    sequence.interval(0.3).callback(std::move(start));
    time.tweens().play(std::move(sequence));
  }

  void runToTheEnd(double frame) {
    while (time.now() + frame <= kEnd + 1e-9) time.advance(frame);
    time.advance(std::max(kEnd - time.now(), 0.0));
  }
};

TEST_P(RepeatFrames, RepeatRunsAtEachIntervalWithinAStep) {
  const RepeatCase& c = GetParam();
  startAt(c.fromATween,
          [&] { time.timers().repeating(screen.owner(), "blink", c.delay, 0.5, record("blink")); });
  runToTheEnd(c.frame);
  ASSERT_NEAR(time.now(), kEnd, 1e-9);
  std::vector<double> expected;
  for (double at = (c.fromATween ? 0.3 : 0.0) + c.delay; at < kEnd; at += 0.5) {
    expected.push_back(at);
  }
  ASSERT_EQ(ran.size(), expected.size());
  for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_NEAR(ran[i].at, expected[i], 1e-9) << i;
  EXPECT_TRUE(time.timers().isPending(screen.owner(), "blink"));
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, RepeatFrames,
                         ::testing::Values(RepeatCase{"OneSecondSteps", 1.0, false, 0.5},
                                           RepeatCase{"OneSecondStepsFromNow", 1.0, false, 0.0},
                                           RepeatCase{"OneSecondStepsFromATween", 1.0, true, 0.2},
                                           RepeatCase{"SixtyFps", 1.0 / 60.0, false, 0.5},
                                           RepeatCase{"SixtyFpsFromNow", 1.0 / 60.0, false, 0.0},
                                           RepeatCase{"SixtyFpsFromATween", 1.0 / 60.0, true, 0.2},
                                           RepeatCase{"ThirdOfASecond", 0.3, false, 0.5},
                                           RepeatCase{"ThirdOfASecondFromATween", 0.3, true, 0.2},
                                           RepeatCase{"OneLongStep", 3.25, false, 0.5},
                                           RepeatCase{"OneLongStepFromATween", 3.25, true, 0.2}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) {
                           return std::string(info.param.name);
                         });

// The same for a one-shot call: scheduled by a tween's callback at 0.3 s, a
// long step still runs it at 0.5 s, not at the step's end or in the next.
TEST_P(RepeatFrames, OneShotFromATweenRunsAtItsMoment) {
  startAt(true, [&] { time.timers().schedule(screen.owner(), "hide", 0.2, record("hide")); });
  runToTheEnd(GetParam().frame);
  ASSERT_EQ(names(), std::vector<std::string>{"hide"});
  EXPECT_NEAR(ran[0].at, 0.5, 1e-9);
}

// A repeat whose first moment is its own scheduling moment, from inside a
// step, waits for the next step (nothing may spin within one). It then
// catches up: by the end it has run as often as at 60 fps, and every later
// moment is exact.
class LateRepeat : public RepeatFrames {};

TEST_P(LateRepeat, CatchesUpOnTheMomentsItMissed) {
  const RepeatCase& c = GetParam();
  startAt(true,
          [&] { time.timers().repeating(screen.owner(), "blink", 0.0, 0.5, record("blink")); });
  runToTheEnd(c.frame);
  ASSERT_EQ(ran.size(), 6u);  // the late first run, then 0.8, 1.3, 1.8, 2.3, 2.8
  const double first = ran[0].at;
  EXPECT_GE(first, 0.3 - 1e-9);
  EXPECT_LE(first, 0.3 + c.frame + 1e-9);  // the start of the next step
  for (std::size_t i = 1; i < ran.size(); ++i) {
    EXPECT_NEAR(ran[i].at, std::max(0.3 + 0.5 * static_cast<double>(i), first), 1e-9) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, LateRepeat,
                         ::testing::Values(RepeatCase{"OneSecondSteps", 1.0, true, 0.0},
                                           RepeatCase{"SixtyFps", 1.0 / 60.0, true, 0.0},
                                           RepeatCase{"ThirdOfASecond", 0.3, true, 0.0},
                                           RepeatCase{"TwoSecondSteps", 2.0, true, 0.0}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SchedulerTest, RepeatCancelledFromItsOwnCallbackStops) {
  int logoIndex = 0;
  bool pendingInside = false;
  time.timers().repeating(screen.owner(), "logo", 0.2, 2.0, [&] {
    pendingInside = time.timers().isPending(screen.owner(), "logo");
    if (++logoIndex == 3) time.timers().cancel(screen.owner(), "logo");
  });
  time.advance(20.0);
  EXPECT_EQ(logoIndex, 3);
  EXPECT_TRUE(pendingInside);
  EXPECT_FALSE(time.timers().isPending(screen.owner(), "logo"));
}

TEST_F(SchedulerTest, OneShotIsNotPendingInsideItsOwnCallback) {
  bool pendingInside = true;
  time.timers().schedule(screen.owner(), "playSubTitle", 0.3, [&] {
    pendingInside = time.timers().isPending(screen.owner(), "playSubTitle");
  });
  time.advance(0.3);
  EXPECT_FALSE(pendingInside);
}

TEST_F(SchedulerTest, CallOfAGoneOwnerIsDroppedQuietly) {
  testing::LogCapture log;
  auto panel = std::make_shared<int>(0);
  const Owner owner = Owner::of(panel);
  auto token = std::make_unique<Lifetime>();
  time.timers().schedule(owner, "edStartPlay", 3.0, record("edStartPlay"));
  time.timers().repeating(token->owner(), "tick", 0.0, 0.1, record("tick"));
  panel.reset();
  token.reset();
  EXPECT_FALSE(time.timers().isPending(owner, "edStartPlay"));
  time.advance(5.0);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(time.timers().pendingCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
  // Nothing is scheduled for an owner that is already gone.
  EXPECT_FALSE(time.timers().schedule(owner, "late", 1.0, record("late")));
}

TEST_F(SchedulerTest, EndingALifetimeEarlyDropsItsCalls) {
  time.timers().schedule(screen.owner(), "a", 1.0, record("a"));
  screen.end();
  time.advance(2.0);
  EXPECT_TRUE(ran.empty());
}

TEST_F(SchedulerTest, CallScheduledFromACallbackCountsFromItsMoment) {
  // The ending: a fade ends, then 3 s later edStartPlay; all within one step.
  time.timers().schedule(screen.owner(), "comicPlay", 1.0, [&] {
    ran.push_back({"comicPlay", time.now()});
    time.timers().schedule(screen.owner(), "edStartPlay", 3.0, record("edStartPlay"));
  });
  time.advance(10.0);
  ASSERT_EQ(names(), (std::vector<std::string>{"comicPlay", "edStartPlay"}));
  EXPECT_DOUBLE_EQ(ran[1].at, 4.0);
}

TEST_F(SchedulerTest, ChainOfCallsRunsEveryLinkWithinOneStep) {
  std::function<void()> tick = [&] {
    ran.push_back({"tick", time.now()});
    time.timers().schedule(screen.owner(), "tick", 0.25, tick);
  };
  time.timers().schedule(screen.owner(), "tick", 0.25, tick);
  time.advance(1.0);
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_NEAR(ran.back().at, 1.0, 1e-12);
  EXPECT_TRUE(time.timers().isPending(screen.owner(), "tick"));
}

TEST_F(SchedulerTest, ZeroDelayFromACallbackWaitsForTheNextStep) {
  // A call that reschedules itself at once would otherwise never let the
  // step end.
  std::function<void()> again = [&] {
    ran.push_back({"again", time.now()});
    time.timers().schedule(screen.owner(), "again", 0.0, again);
  };
  time.timers().schedule(screen.owner(), "again", 0.0, again);
  time.advance(0.1);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(time.nextDueIn(), 0.0);
  time.advance(0.1);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(SchedulerTest, RepeatWithoutIntervalRunsOncePerStep) {
  time.timers().repeating(screen.owner(), "everyFrame", 0.0, 0.0, record("everyFrame"));
  for (int i = 0; i < 5; ++i) time.advance(1.0 / 60.0);
  EXPECT_EQ(ran.size(), 5u);
}

TEST_F(SchedulerTest, CancelFromACallbackStopsACallDueInTheSameStep) {
  time.timers().schedule(screen.owner(), "first", 1.0, [&] {
    ran.push_back({"first", time.now()});
    time.timers().cancel(screen.owner(), "second");
    time.timers().cancelAll(screen.owner());
  });
  time.timers().schedule(screen.owner(), "second", 1.0, record("second"));
  time.timers().schedule(screen.owner(), "third", 2.0, record("third"));
  time.advance(3.0);
  EXPECT_EQ(names(), std::vector<std::string>{"first"});
}

TEST_F(SchedulerTest, ACallbackMayReplaceTheRepeatThatIsRunning) {
  int runs = 0;
  time.timers().repeating(screen.owner(), "blink", 0.0, 1.0, [&] {
    ++runs;
    time.timers().schedule(screen.owner(), "blink", 5.0, record("replacement"));
  });
  time.advance(10.0);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(names(), std::vector<std::string>{"replacement"});
  EXPECT_DOUBLE_EQ(ran[0].at, 5.0);
}

TEST_F(SchedulerTest, NextDueTellsTheMainLoopHowLongItMaySleep) {
  EXPECT_EQ(time.nextDueIn(), Scheduler::kNever);
  EXPECT_FALSE(time.isAnimating());
  time.timers().schedule(screen.owner(), "dailyBonus", 0.5, record("dailyBonus"));
  time.timers().schedule(screen.owner(), "later", 3.0, record("later"));
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 0.5);
  time.timers().cancel(screen.owner(), "dailyBonus");
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 3.0);
  time.advance(1.0);
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 2.0);
  EXPECT_FALSE(time.isAnimating());
}

TEST_F(SchedulerTest, InvalidDelaysFallBackToNow) {
  testing::LogCapture log;
  time.timers().schedule(screen.owner(), "nan", std::nan(""), record("nan"));
  time.timers().schedule(screen.owner(), "negative", -2.0, record("negative"));
  time.advance(0.0);
  EXPECT_EQ(names(), (std::vector<std::string>{"nan", "negative"}));
  EXPECT_TRUE(log.contains("timer: nan: delay is not a number"));
}

// Many cancelled far-off calls must not pile up: the queue stays usable and
// the live ones still run in order.
TEST_F(SchedulerTest, ManyCancelledCallsLeaveTheQueueCorrect) {
  for (int i = 0; i < 1000; ++i) {
    time.timers().schedule(screen.owner(), "tip", 100.0 + i, record("tip"));
  }
  time.timers().schedule(screen.owner(), "keep", 50.0, record("keep"));
  time.timers().cancel(screen.owner(), "tip");
  EXPECT_EQ(time.timers().pendingCount(), 1u);
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 50.0);
  time.advance(2000.0);
  EXPECT_EQ(names(), std::vector<std::string>{"keep"});
}

}  // namespace
}  // namespace castaway
