/*
 * Implements the second-order filter and the reverb that shape the synthesised sounds. The
 * filter's factories work out coefficients for a frequency and a q, and its memory of past samples
 * lives in the object, so one object serves one continuous signal. The reverb feeds a mono mix
 * through parallel combs, then through allpasses in series, with a separate set of delay lines for
 * each side.
 */
#include "filters.h"

#include <cmath>

namespace castaway::sfxgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Dividing by a0 here lets process() leave it out for every sample.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

// At 0 Hz the gain is exactly 1: the b terms and the a terms both sum to 2 - 2c.
Biquad Biquad::lowpass(double hz, double q) {
  const double w = 2.0 * kPi * hz / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The b terms sum to zero, so a constant offset is removed completely.
Biquad Biquad::highpass(double hz, double q) {
  const double w = 2.0 * kPi * hz / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain at the centre is 1 whatever q is; a higher q just narrows the band.
Biquad Biquad::bandpass(double hz, double q) {
  const double w = 2.0 * kPi * hz / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad(alpha, 0.0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// The past samples are left alone on purpose: clearing them in mid-signal would click.
void Biquad::retune(const Biquad& shape) {
  b0_ = shape.b0_;
  b1_ = shape.b1_;
  b2_ = shape.b2_;
  a1_ = shape.a1_;
  a2_ = shape.a2_;
}

void Biquad::run(Signal& signal) {
  for (float& sample : signal) sample = process(sample);
}

// One delay line: a comb with a damped feedback path, or an allpass.
struct Reverb::Line {
  // The length must be above zero, as both methods take the position modulo the buffer size.
  explicit Line(std::size_t length) : buffer(length, 0.0) {}
  std::vector<double> buffer;
  std::size_t at = 0;
  double store = 0.0;

  double comb(double in, double feedback, double damping) {
    const double out = buffer[at];
    // A one-pole lowpass in the loop, so high frequencies fade faster with each pass.
    store = out * (1.0 - damping) + store * damping;
    buffer[at] = in + store * feedback;
    at = (at + 1) % buffer.size();
    return out;
  }
  double allpass(double in) {
    const double delayed = buffer[at];
    const double out = delayed - in;
    // Stored after the old value is read, which makes the delay exactly the buffer's length.
    buffer[at] = in + delayed * 0.5;
    at = (at + 1) % buffer.size();
    return out;
  }
};

// The feedback must stay below 1 or the echoes would grow. A roomSize of 0.6 gives 0.7 + 0.28 *
// 0.6 = 0.868.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(0.7 + 0.28 * roomSize), damping_(damping * 0.4) {
  // Mutually prime lengths (in frames at 44.1 kHz) keep the echoes from lining up.
  static constexpr std::size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::size_t kAllpasses[] = {556, 441, 341, 225};
  constexpr std::size_t kSpread = 23;
  for (const std::size_t n : kCombs) {
    combsL_.emplace_back(n);
    combsR_.emplace_back(n + kSpread);
  }
  for (const std::size_t n : kAllpasses) {
    allpassL_.emplace_back(n);
    allpassR_.emplace_back(n + kSpread);
  }
}

// Defined here because Line is incomplete in the header, and destroying the vectors needs the full
// type.
Reverb::~Reverb() = default;

void Reverb::processFrame(float in, float& left, float& right) {
  double l = 0.0;
  double r = 0.0;
  const double input = in * 0.015;
  for (std::size_t i = 0; i < combsL_.size(); ++i) {
    l += combsL_[i].comb(input, feedback_, damping_);
    r += combsR_[i].comb(input, feedback_, damping_);
  }
  for (std::size_t i = 0; i < allpassL_.size(); ++i) {
    l = allpassL_[i].allpass(l);
    r = allpassR_[i].allpass(r);
  }
  left = static_cast<float>(l);
  right = static_cast<float>(r);
}

// The sound keeps its length, so a tail past the last frame is dropped. The delay lines are not
// cleared between calls: a reused object starts with the previous sound's tail.
void Reverb::apply(Sound& sound, float wet, bool periodic) {
  const std::size_t frames = sound.frames();
  if (frames == 0) return;
  auto monoIn = [&](std::size_t i) {
    float sum = 0.0f;
    for (const Signal& channel : sound.channels) sum += channel[i];
    return sum / static_cast<float>(sound.channelCount());
  };
  float l = 0.0f;
  float r = 0.0f;
  if (periodic) {
    // Two warm-up turns: the room's tail has died away well within one.
    for (int turn = 0; turn < 2; ++turn) {
      for (std::size_t i = 0; i < frames; ++i) processFrame(monoIn(i), l, r);
    }
  }
  // Any count other than one gets a stereo buffer, so the sound must have one or two channels for
  // the final loop to stay in range.
  Sound wetSound = sound.channelCount() == 1 ? Sound::mono(frames) : Sound::stereo(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    processFrame(monoIn(i), l, r);
    if (wetSound.channelCount() == 1) {
      wetSound.channels[0][i] = (l + r) * 0.5f;
    } else {
      wetSound.channels[0][i] = l;
      wetSound.channels[1][i] = r;
    }
  }
  for (int c = 0; c < sound.channelCount(); ++c) {
    for (std::size_t i = 0; i < frames; ++i) sound.channels[c][i] += wetSound.channels[c][i] * wet;
  }
}

}  // namespace castaway::sfxgen
