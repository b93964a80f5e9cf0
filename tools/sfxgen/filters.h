#pragma once

#include "sound.h"

namespace castaway::sfxgen {

// A second-order filter (the usual audio cookbook shapes), run in double
// precision so that long loops stay stable.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.7071);
  static Biquad highpass(double hz, double q = 0.7071);
  static Biquad bandpass(double hz, double q);

  // Retunes the filter in place, keeping its state, for sweeps.
  void retune(const Biquad& shape);

  float process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

  // Filters a whole signal in place.
  void run(Signal& signal);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// A small stereo room (parallel combs into allpasses), used wet beside the
// dry signal. Delay lengths differ between the two sides for width.
class Reverb {
 public:
  Reverb(double roomSize, double damping);
  ~Reverb();
  Reverb(const Reverb&) = delete;
  Reverb& operator=(const Reverb&) = delete;

  // Adds the room's answer to `sound` in place, `wet` times as loud. With
  // `periodic`, the sound is treated as one turn of an endless loop: the
  // room is first run over a whole turn so that the tail of the end rings
  // on into the start.
  void apply(Sound& sound, float wet, bool periodic);

 private:
  struct Line;
  void processFrame(float in, float& left, float& right);

  std::vector<Line> combsL_, combsR_, allpassL_, allpassR_;
  double feedback_;
  double damping_;
};

}  // namespace castaway::sfxgen
