#include "platform/time/time_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/time/tween.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

TEST(TimeSource, ClockCountsStepsAndRefusesInvalidOnes) {
  testing::LogCapture log;
  TimeSource time;
  time.advance(0.5);
  time.advance(-1.0);
  time.advance(std::nan(""));
  time.advance(INFINITY);
  time.advance(0.25);
  EXPECT_DOUBLE_EQ(time.now(), 0.75);
  EXPECT_EQ(time.clock().frame(), 5u);
  EXPECT_DOUBLE_EQ(time.clock().lastStep(), 0.25);
  EXPECT_TRUE(log.contains("time: a step of -1 s is not valid"));
}

// What the main loop asks before it sleeps.
TEST(TimeSource, IdleWhenNothingMovesAndAwakeWhenSomethingDoes) {
  TimeSource time;
  Lifetime owner;
  float alpha = 0.0f;
  EXPECT_FALSE(time.isAnimating());
  EXPECT_EQ(time.nextDueIn(), Scheduler::kNever);

  // A fade that waits 2 s, then runs for 1 s; and a call due in 5 s.
  time.tweens().play(tweenTo(owner.owner(),
                             FloatProperty{[&] { return alpha; }, [&](float v) { alpha = v; }},
                             1.0f, 1.0)
                         .withDelay(2.0));
  time.timers().schedule(owner.owner(), "later", 5.0, [] {});
  EXPECT_FALSE(time.isAnimating());
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 2.0);
  time.advance(2.0);
  EXPECT_TRUE(time.isAnimating());
  time.advance(1.0);
  EXPECT_FALSE(time.isAnimating());
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 2.0);
  time.advance(2.0);
  EXPECT_EQ(time.nextDueIn(), Scheduler::kNever);
}

// Settling, unlike animating, counts a tween still in its delay and a
// sequence in an interval: both will move something without a new call.
TEST(TimeSource, SettlesOnceEveryTweenHasEndedWhateverTheTimersDo) {
  TimeSource time;
  Lifetime owner;
  float alpha = 0.0f;
  const FloatProperty property{[&] { return alpha; }, [&](float v) { alpha = v; }};
  time.timers().schedule(owner.owner(), "delayToDie", 3.0, [] {});
  EXPECT_FALSE(time.isSettling()) << "a delayed call is no movement";

  time.tweens().play(tweenTo(owner.owner(), property, 1.0f, 0.5).withDelay(1.0));
  EXPECT_FALSE(time.isAnimating());
  EXPECT_TRUE(time.isSettling());
  time.advance(1.25);
  EXPECT_TRUE(time.isSettling());
  time.advance(0.25);
  EXPECT_FALSE(time.isSettling());

  Sequence sequence(owner.owner());
  sequence.append(tweenTo(owner.owner(), property, 0.0f, 0.25)).interval(1.0);
  time.tweens().play(std::move(sequence));
  time.advance(0.5);
  EXPECT_FALSE(time.isAnimating());
  EXPECT_TRUE(time.isSettling()) << "in its interval";
  time.advance(0.75);
  EXPECT_FALSE(time.isSettling());

  {
    Lifetime target;
    time.tweens().play(tweenTo(target.owner(), property, 1.0f, 5.0));
    EXPECT_TRUE(time.isSettling());
  }
  EXPECT_FALSE(time.isSettling()) << "its target is gone, before any step";
}

TEST(TimeSource, AdvanceFromInsideAStepIsRefused) {
  testing::LogCapture log;
  TimeSource time;
  Lifetime owner;
  time.timers().schedule(owner.owner(), "nested", 1.0, [&] { time.advance(5.0); });
  time.advance(2.0);
  EXPECT_DOUBLE_EQ(time.now(), 2.0);
  EXPECT_TRUE(log.contains("advance called from inside a step"));
}

// Each game has its own time: two games on two threads, each advancing its
// own clock and running its own calls, never see each other's.
TEST(TimeSource, GamesOnTwoThreadsKeepTheirOwnTime) {
  std::vector<int> runs(2, 0);
  std::vector<double> ends(2, 0.0);
  const auto play = [&](int which) {
    testing::FreshGame game(static_cast<std::uint64_t>(which + 1));
    TimeSource& time = gameTime();
    Lifetime owner;
    time.timers().repeating(owner.owner(), "tick", 0.0, 0.5, [&] { ++runs[which]; });
    const double step = which == 0 ? 1.0 / 64.0 : 0.125;  // exact in binary
    for (int i = 0; i < 640; ++i) time.advance(step);
    ends[which] = time.now();
  };
  std::thread a(play, 0);
  std::thread b(play, 1);
  a.join();
  b.join();
  EXPECT_EQ(ends[0], 10.0);
  EXPECT_EQ(ends[1], 80.0);
  EXPECT_EQ(runs[0], 21);   // at 0, 0.5, ... 10
  EXPECT_EQ(runs[1], 161);  // at 0, 0.5, ... 80
}

}  // namespace
}  // namespace castaway
