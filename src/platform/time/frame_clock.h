#pragma once

#include <cstdint>

namespace castaway {

// The game's time in seconds: one clock for the whole game, moved only by
// the main loop through TimeSource::advance (real frame times in a window,
// virtual ones in headless runs and tests). It is not the device clock and
// it does not run while nobody advances it.
//
// During any callback of the time layer (a delayed call, a tween's end, an
// animation event) now() reads the exact moment the callback stands for,
// even when the step that ran it was long; work started from a callback
// therefore counts from that moment.
class FrameClock {
 public:
  double now() const { return now_; }
  // Steps taken so far.
  std::uint64_t frame() const { return frame_; }
  // Length of the last step, in seconds.
  double lastStep() const { return lastStep_; }

  // For the time layer's own stepping; game code only reads the clock.
  void setNow(double seconds) { now_ = seconds; }
  void countStep(double seconds) {
    ++frame_;
    lastStep_ = seconds;
  }

 private:
  double now_ = 0.0;
  double lastStep_ = 0.0;
  std::uint64_t frame_ = 0;
};

}  // namespace castaway
