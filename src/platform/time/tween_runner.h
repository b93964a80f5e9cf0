#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "platform/time/frame_clock.h"
#include "platform/time/owner.h"
#include "platform/time/tween.h"

namespace castaway {

namespace detail {
class Playback;
}

// A playing tween or sequence, held weakly: it says nothing once the
// playback has ended, and outliving the runner is harmless.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::Playback> playback) : playback_(std::move(playback)) {}

  // True until it ends, is killed or stops because its target is gone.
  bool isPlaying() const;
  // Stops it where it is; no callback runs.
  void kill();
  // Jumps to the end now: every tween lands on its end value and every
  // callback still ahead runs, in order, the completion last.
  void complete();

 private:
  std::weak_ptr<detail::Playback> playback_;
};

// Plays tweens and sequences on the game clock. TimeSource steps it; each
// playback is advanced by exactly the game time since its own last step,
// so one started from a callback mid-step starts at that callback's moment.
//
// Callbacks may play, kill or complete anything, their own playback
// included. A playback started from a callback catches up within the same
// step, unless it would end at the very moment it started (zero length),
// in which case it waits for the next step, so chains cannot spin.
class TweenRunner {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  explicit TweenRunner(FrameClock& clock) : clock_(clock) {}
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Starts now. A leading tween without delay takes its start value at once,
  // so nothing shows at the old value for a frame.
  TweenHandle play(Tween tween);
  TweenHandle play(Sequence sequence);

  // Kills (or completes) every playback whose owner is `owner`: a tween's
  // owner is its target. Returns how many.
  std::size_t killAll(const Owner& owner, bool complete = false);

  // Advances every playback to game time `time` (TimeSource does this).
  void stepTo(double time);

  // Something is moving a property right now (a tween past its delay).
  bool isAnimating() const;
  // The game time at which the next waiting playback (in a delay or an
  // interval) changes something; kNever when none waits.
  double nextChange() const;
  std::size_t activeCount() const;
  // Something is still on its way: a playback that has not ended, moving or
  // waiting in a delay or an interval, whose owner and target live. Every
  // playback ends by itself, so this turns false without further calls.
  bool isSettling() const;

 private:
  TweenHandle start(std::shared_ptr<detail::Playback> playback);

  FrameClock& clock_;
  std::vector<std::shared_ptr<detail::Playback>> items_;
  bool stepping_ = false;
};

}  // namespace castaway
