#pragma once

#include <memory>
#include <vector>

#include "platform/time/animation_controller.h"
#include "platform/time/frame_clock.h"
#include "platform/time/scheduler.h"
#include "platform/time/tween_runner.h"

namespace castaway {

// The game's time: one clock, the calls by name, the tweens and the
// animation controllers, all moved together by the main loop.
//
//   time.advance(dt);                      once per frame (or any step in a test)
//   if (!time.isAnimating())               nothing moves: sleep until
//     wait(std::min(time.nextDueIn(), …))  the next call or tween is due
//
// advance() runs each delayed call at its exact moment: tweens and
// animations are first brought to that moment, then the call runs and sees
// them as a player would, and whatever it starts counts from there. So a
// headless run that advances 3.0 s in one step sees what a player sees
// after 3 s. A window's loop should cap its dt (after a stall, say to 0.25 s)
// if it does not want a long pause to play out at once.
//
// One per game (gameTime() below); not thread-safe, and needing none: each
// game's thread has its own.
class TimeSource {
 public:
  TimeSource();
  TimeSource(const TimeSource&) = delete;
  TimeSource& operator=(const TimeSource&) = delete;

  const FrameClock& clock() const { return clock_; }
  double now() const { return clock_.now(); }
  Scheduler& timers() { return timers_; }
  TweenRunner& tweens() { return tweens_; }

  // A controller stepped by this source for as long as the caller keeps it.
  std::shared_ptr<AnimationController> makeAnimator(Owner owner,
                                                    std::shared_ptr<const AnimatorAsset> asset,
                                                    PropertyResolver resolver = {});
  // Steps an existing controller from now on (the caller keeps it alive).
  void attach(const std::shared_ptr<AnimationController>& controller);

  // Moves the game forward by dt seconds (negative or invalid counts as 0).
  void advance(double dt);

  // A tween or an animation moves something now: draw the next frame.
  bool isAnimating() const;
  // Something is still on its way to rest: a tween or sequence that has not
  // ended (in a delay too), or an animation that fades or plays a state
  // that does not loop. Delayed calls and looping states do not count.
  // Scripts wait on this before they look at a screen.
  bool isSettling() const;
  // Seconds until the next delayed call or waiting tween is due (0 if one
  // is due already); Scheduler::kNever when nothing waits.
  double nextDueIn() const;

 private:
  struct Animated {
    std::weak_ptr<AnimationController> controller;
    double clockAt;
  };
  void stepAnimated(double to);

  FrameClock clock_;
  Scheduler timers_;
  TweenRunner tweens_;
  std::vector<Animated> animators_;
  bool advancing_ = false;
};

// This thread's game's time.
TimeSource& gameTime();

}  // namespace castaway
