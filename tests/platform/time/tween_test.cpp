#include "platform/time/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/easing.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "support/log_capture.h"
#include "support/param_names.h"

namespace castaway {
namespace {

// Stands in for a scene node or an audio player.
struct FakeNode {
  Vec2 position;
  Vec2 scale{1.0f, 1.0f};
  float alpha = 1.0f;
  float volume = 1.0f;
  int writes = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : node(std::make_shared<FakeNode>()) {}

  Owner target() const { return Owner::of(node); }
  // The lambdas hold a plain pointer rather than the shared one: a shared pointer would keep the
  // node alive, and the test that destroys it mid-tween could not work. They must not run once the
  // node is gone, which is why tweens on them are given target() as their owner.
  Vec2Property position() {
    FakeNode* n = node.get();
    return {[n] { return n->position; },
            [n](Vec2 v) {
              n->position = v;
              ++n->writes;
            }};
  }
  FloatProperty positionY() {
    FakeNode* n = node.get();
    return {[n] { return n->position.y; }, [n](float y) { n->position.y = y; }};
  }
  Vec2Property scale() {
    FakeNode* n = node.get();
    return {[n] { return n->scale; }, [n](Vec2 v) { n->scale = v; }};
  }
  FloatProperty volume() {
    FakeNode* n = node.get();
    return {[n] { return n->volume; }, [n](float v) { n->volume = v; }};
  }
  // The text is copied into the callback, but the clock is read when it runs, so the entry holds
  // the moment of the call. It captures this and must not outlive the fixture.
  std::function<void()> note(std::string what) {
    return [this, what] { log.push_back({what, time.now()}); };
  }
  // Advances in frames of `frame` seconds up to exactly `until`.
  void runTo(double until, double frame) {
    while (time.now() < until - 1e-12) time.advance(std::min(frame, until - time.now()));
  }

  struct Note {
    std::string what;
    double at;
  };
  TimeSource time;
  std::shared_ptr<FakeNode> node;
  Lifetime screen;
  std::vector<Note> log;
};

// The achievement toast, whatever the frame lengths: the values at fixed
// moments and the moment of its end are the same.
class TweenFrames : public TweenTest, public ::testing::WithParamInterface<double> {};

TEST_P(TweenFrames, ToastSequenceIsExactWhateverTheFrameLength) {
  const double frame = GetParam();
  node->position = {12.0f, 315.0f};
  Sequence toast(screen.owner());
  // Slides in from 0 to 0.3 s, holds until 1.3 s and slides out until 1.55 s, which is when the
  // completion note is due.
  toast.append(tweenFromTo(target(), positionY(), 438.0f, 315.0f, 0.3, Ease::outCubic))
      .interval(1.0)
      .append(tweenTo(target(), positionY(), 438.0f, 0.25, Ease::outCubic))
      .onComplete(note("seq completed"));
  const TweenHandle handle = time.tweens().play(std::move(toast));

  struct Checkpoint {
    double at;
    float y;
  };
  // The move spans 438 - 315 = 123. At 0.15 s the first slide is half done and easeOutCubic(0.5)
  // is 0.875, giving 438 - 107.625 = 330.375. The second slide is half done at 1.3 + 0.125 = 1.425
  // s, giving 315 + 107.625 = 422.625.
  const Checkpoint checkpoints[] = {
      {0.15, 438.0f - 123.0f * easeOutCubic(0.5f)},  // half-way in
      {0.3, 315.0f},                                 // in, holding
      {1.0, 315.0f},
      {1.425, 315.0f + 123.0f * easeOutCubic(0.5f)},  // half-way out
  };
  for (const Checkpoint& c : checkpoints) {
    runTo(c.at, frame);
    EXPECT_NEAR(node->position.y, c.y, 1e-3f) << "at " << c.at;
    EXPECT_EQ(node->position.x, 12.0f);
    EXPECT_TRUE(handle.isPlaying());
  }
  // With the 3 s frame this is a single step from 1.425 to 2.0 s that passes the end, yet the note
  // must read 1.55.
  runTo(2.0, frame);
  EXPECT_EQ(node->position.y, 438.0f);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NEAR(log[0].at, 1.55, 1e-9);
  EXPECT_FALSE(handle.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TweenFrames,
                         ::testing::Values(1.0 / 60.0, 0.37, 0.07, 0.5, 3.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return castaway::testing::secondsName(info.param);
                         });

// The main loop steps in frames while something moves and otherwise jumps
// to the next change. Far from time 0 the end of a wait can round a few
// ulps short of it; the wait must still end there, not stay due forever.
TEST_F(TweenTest, JumpsOfTheLoopEndEveryWaitWhereverTheClockStands) {
  for (const double start : {0.0, 6.2, 6.2 + 1.0 / 60.0, 1000.1, 86400.37}) {
    SCOPED_TRACE(start);
    log.clear();
    time.advance(start - time.now());
    const double began = time.now();
    Sequence toast(screen.owner());
    // 0.3 in, 1.0 waiting, 0.5 of delay and 0.25 out make the 2.05 s expected below.
    toast.append(tweenFromTo(target(), positionY(), 438.0f, 315.0f, 0.3, Ease::outCubic))
        .interval(1.0)
        .append(tweenTo(target(), positionY(), 438.0f, 0.25, Ease::outCubic).withDelay(0.5))
        .onComplete(note("seq completed"));
    time.tweens().play(std::move(toast));
    int steps = 0;
    // The limit ends the loop if a wait stays due forever; without it such a wait would hang the
    // test instead of failing it.
    while (log.empty() && steps < 1000) {
      time.advance(time.isAnimating() ? 1.0 / 60.0 : time.nextDueIn());
      ++steps;
    }
    ASSERT_EQ(log.size(), 1u) << "still waiting after " << steps << " steps";
    EXPECT_NEAR(log[0].at - began, 2.05, 1e-6);
    EXPECT_LT(steps, 200);
    EXPECT_EQ(node->position.y, 438.0f);
  }
}

TEST_F(TweenTest, CallbacksRunInOrderAtTheirMoments) {
  Sequence seq(screen.owner());
  // The first tween ends at 0.5 s and the callback shares that moment, behind it in order. The
  // interval runs to 0.75 s and the last tween to 1.0 s.
  seq.append(tweenTo(target(), positionY(), 10.0f, 0.5).withCompletion(note("moved")))
      .callback(note("callback"))
      .interval(0.25)
      .append(tweenTo(target(), positionY(), 0.0f, 0.25))
      .onComplete(note("done"));
  time.tweens().play(std::move(seq));
  time.advance(0.3);
  time.advance(5.0);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].what, "moved");
  EXPECT_DOUBLE_EQ(log[0].at, 0.5);
  EXPECT_EQ(log[1].what, "callback");
  EXPECT_DOUBLE_EQ(log[1].at, 0.5);
  EXPECT_EQ(log[2].what, "done");
  EXPECT_DOUBLE_EQ(log[2].at, 1.0);
}

TEST_F(TweenTest, PanelSlideEndsOnItsTargetAndCallsBack) {
  Tween close = localMove(target(), position(), {0.0f, -805.0f}, 0.5);
  close.onComplete = note("hide");
  time.tweens().play(std::move(close));
  time.advance(0.25);
  EXPECT_FLOAT_EQ(node->position.y, -402.5f);
  EXPECT_TRUE(time.isAnimating());
  time.advance(0.25);
  EXPECT_EQ(node->position, (Vec2{0.0f, -805.0f}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(time.isAnimating());
}

TEST_F(TweenTest, TweenWhoseTargetIsGoneStopsQuietly) {
  Tween fade = tweenTo(target(), position(), {100.0f, 0.0f}, 1.0);
  fade.onComplete = note("never");
  const TweenHandle handle = time.tweens().play(std::move(fade));
  time.advance(0.5);
  const int writes = node->writes;
  EXPECT_GT(writes, 0);
  // Shows that no property or playback holds the node; if one did, reset would not destroy it and
  // the checks below would prove nothing.
  std::weak_ptr<FakeNode> watch = node;
  node.reset();  // the node is destroyed mid-tween; its setter must not run again
  ASSERT_TRUE(watch.expired());
  time.advance(1.0);
  EXPECT_FALSE(handle.isPlaying());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(time.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, SequenceWhoseOwnerIsGoneStopsQuietly) {
  auto owner = std::make_unique<Lifetime>();
  Sequence seq(owner->owner());
  seq.interval(1.0).callback(note("never")).onComplete(note("never"));
  time.tweens().play(std::move(seq));
  time.advance(0.5);
  owner.reset();
  time.advance(1.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallbacks) {
  Tween move = tweenTo(target(), positionY(), 100.0f, 1.0);
  move.onComplete = note("never");
  TweenHandle handle = time.tweens().play(std::move(move));
  time.advance(0.5);
  handle.kill();
  time.advance(1.0);
  EXPECT_FLOAT_EQ(node->position.y, 50.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(handle.isPlaying());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheRemainingCallbacks) {
  Sequence seq(screen.owner());
  seq.append(tweenTo(target(), positionY(), 100.0f, 1.0).withCompletion(note("moved")))
      .interval(5.0)
      .callback(note("callback"))
      .append(tweenTo(target(), position(), {7.0f, 8.0f}, 1.0))
      .onComplete(note("done"));
  TweenHandle handle = time.tweens().play(std::move(seq));
  time.advance(0.5);
  // Skips the remaining 6.5 of 7 s. The callbacks passed over still run, in sequence order, and
  // the last tween's {7, 8} is what the node keeps.
  handle.complete();
  EXPECT_EQ(node->position, (Vec2{7.0f, 8.0f}));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].what, "moved");
  EXPECT_EQ(log[1].what, "callback");
  EXPECT_EQ(log[2].what, "done");
  EXPECT_FALSE(handle.isPlaying());
  handle.complete();  // a second complete does nothing
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, CompleteFromItsOwnCallbackFinishesOnce) {
  TweenHandle handle;
  Sequence seq(screen.owner());
  // The callback reads handle when it runs, so the assignment below has to happen first: it is the
  // advance that runs it, not play. complete then finishes the sequence from inside its own step.
  seq.callback([&] { handle.complete(); })
      .interval(10.0)
      .callback(note("callback"))
      .onComplete(note("done"));
  handle = time.tweens().play(std::move(seq));
  time.advance(0.1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].what, "done");
  time.advance(20.0);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, ToAndFromEndsAreReadWhenTheTweenStarts) {
  Tween move = tweenTo(target(), positionY(), 100.0f, 1.0);
  move.delay = 0.5;
  time.tweens().play(std::move(move));
  time.advance(0.25);
  EXPECT_FALSE(time.isAnimating());  // still waiting: nothing to draw
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 0.25);
  node->position.y = 60.0f;  // moved by something else during the delay
  time.advance(0.75);
  EXPECT_FLOAT_EQ(node->position.y, 80.0f);  // half-way from 60, not from 0
}

TEST_F(TweenTest, ScaleFromJumpsToItsStartAtOnce) {
  // Nothing may show at full size for a frame before the pop-in.
  time.tweens().play(scaleFrom(target(), scale(), {0.5f, 0.5f}, 0.3));
  // play itself writes the start, before any step. The end is the scale the node had, so that has
  // to be read before the start overwrites it.
  EXPECT_EQ(node->scale, (Vec2{0.5f, 0.5f}));
  time.advance(0.15);
  EXPECT_GT(node->scale.x, 1.0f);  // back ease-out overshoots past the layout scale
  time.advance(0.15);
  EXPECT_EQ(node->scale, (Vec2{1.0f, 1.0f}));
}

TEST_F(TweenTest, VolumeFadeStaysWithinZeroAndOne) {
  node->volume = 0.0f;
  float highest = 0.0f;
  FakeNode* n = node.get();
  FloatProperty watched = volume();
  // Replaces the setter to keep the largest value written, since an overshoot in mid-fade would be
  // gone by the end.
  watched.set = [n, &highest](float v) {
    n->volume = v;
    highest = std::max(highest, v);
  };
  // outBack passes its end value before settling, so without a limit on what is written this fade
  // would exceed 1.
  time.tweens().play(fadeVolume(target(), watched, 1.0f, 0.5, Ease::outBack));
  for (int i = 0; i < 60; ++i) time.advance(1.0 / 60.0);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(node->volume, 1.0f);
  time.tweens().play(fadeVolume(target(), volume(), 7.0f, 0.1));
  time.advance(1.0);
  EXPECT_EQ(node->volume, 1.0f);
}

// The toast queue: each toast's end starts the next one. In one long step
// every toast still plays for its full 1.55 s.
TEST_F(TweenTest, PlaybacksStartedFromCallbacksCatchUpWithinTheStep) {
  int shown = 0;
  // Captured by reference so that the completion can call it again; it must outlive the playbacks,
  // which run inside the advance below.
  std::function<void()> showToast = [&] {
    ++shown;
    Sequence seq(screen.owner());
    seq.append(tweenFromTo(target(), positionY(), 438.0f, 315.0f, 0.3, Ease::outCubic))
        .interval(1.0)
        .append(tweenTo(target(), positionY(), 438.0f, 0.25, Ease::outCubic))
        .onComplete([&] {
          log.push_back({"seq completed", time.now()});
          if (shown < 3) showToast();
        });
    time.tweens().play(std::move(seq));
  };
  showToast();
  time.advance(10.0);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NEAR(log[0].at, 1.55, 1e-9);
  EXPECT_NEAR(log[1].at, 3.10, 1e-9);
  EXPECT_NEAR(log[2].at, 4.65, 1e-9);
}

TEST_F(TweenTest, TweenStartedByADelayedCallCountsFromTheCall) {
  time.timers().schedule(screen.owner(), "slide", 1.0, [&] {
    Tween slide = tweenTo(target(), positionY(), 100.0f, 0.5);
    slide.onComplete = note("slid");
    time.tweens().play(std::move(slide));
  });
  // The call comes 1.0 s into this step and the remaining 0.25 s goes to the tween, half of its
  // 0.5 s. The tween therefore ends at 1.5 s, not 0.5 s after the step.
  time.advance(1.25);
  EXPECT_FLOAT_EQ(node->position.y, 50.0f);
  time.advance(5.0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_DOUBLE_EQ(log[0].at, 1.5);
}

TEST_F(TweenTest, ZeroLengthChainFromCallbacksCannotSpin) {
  int links = 0;
  std::function<void()> link = [&] {
    ++links;
    Tween zero = tweenTo(target(), positionY(), 1.0f, 0.0);
    zero.onComplete = link;
    time.tweens().play(std::move(zero));
  };
  link();
  time.advance(0.1);
  // The first link ran before the step. The range leaves open how many zero-length tweens one step
  // finishes but bounds it, and the chain must go on in the next step.
  EXPECT_GE(links, 2);
  EXPECT_LE(links, 4);
  time.advance(0.1);
  EXPECT_GT(links, 3);
}

TEST_F(TweenTest, KillAllStopsTheTweensOfOneTarget) {
  auto other = std::make_shared<FakeNode>();
  FakeNode* o = other.get();
  time.tweens().play(tweenTo(target(), positionY(), 100.0f, 1.0));
  time.tweens().play(tweenTo(target(), position(), {5.0f, 5.0f}, 1.0));
  // Both ends are given, so there is no start to read and the getter may be null.
  time.tweens().play(tweenFromTo(
      Owner::of(other), FloatProperty{nullptr, [o](float v) { o->alpha = v; }}, 1.0f, 0.0f, 1.0));
  // Matches by owner, whichever property is tweened, so both of this node's tweens go while the
  // other node's fade runs on to 0.
  EXPECT_EQ(time.tweens().killAll(target()), 2u);
  time.advance(1.0);
  EXPECT_EQ(node->position, (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(other->alpha, 0.0f);
}

TEST_F(TweenTest, InvalidLengthsCountAsZero) {
  testing::LogCapture capture;
  time.tweens().play(tweenTo(target(), positionY(), 10.0f, std::nan("")));
  // A step of 0 is enough to finish a tween whose length counts as 0, and it still lands on its
  // target value.
  time.advance(0.0);
  EXPECT_EQ(node->position.y, 10.0f);
  EXPECT_TRUE(capture.contains("not a valid length"));
}

}  // namespace
}  // namespace castaway
