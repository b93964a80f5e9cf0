#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "filters.h"

namespace castaway::sfxgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Length of a note whose slowest partial decays with `tau`: down to -60 dB.
std::size_t ringFrames(double tau) {
  return framesFor(tau * 6.9) + 1;
}

}  // namespace

double noteHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float noise(Random& random) {
  return random.range(-1.0f, 1.0f);
}

void addPartial(Signal& signal, double hz, double amp, double tau, double attack,
                std::size_t start) {
  if (hz <= 0.0 || hz >= kRate / 2.0) return;  // above the band it would alias
  // A rotating phasor that shrinks every frame: one complex multiply per
  // sample, exact enough over the few seconds a note lasts.
  const double w = 2.0 * kPi * hz / kRate;
  const double shrink = std::exp(-1.0 / (tau * kRate));
  const double stepRe = shrink * std::cos(w);
  const double stepIm = shrink * std::sin(w);
  // The imaginary part is the sine, so the partial starts from zero.
  double re = amp;
  double im = 0.0;
  const std::size_t attackFrames = std::max<std::size_t>(1, framesFor(attack));
  for (std::size_t i = start; i < signal.size(); ++i) {
    const std::size_t n = i - start;
    double rise = 1.0;
    if (n < attackFrames) rise = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(n) / attackFrames);
    signal[i] += static_cast<float>(im * rise);
    const double nextRe = re * stepRe - im * stepIm;
    im = re * stepIm + im * stepRe;
    re = nextRe;
  }
}

Signal marimba(double hz, double velocity, Random& random) {
  // Low bars ring longer than high ones.
  const double tau = std::clamp(0.55 * std::sqrt(220.0 / hz), 0.12, 0.9);
  Signal note(ringFrames(tau), 0.0f);
  const double v = std::clamp(velocity, 0.0, 1.0);
  addPartial(note, hz, v, tau, 0.0015);
  addPartial(note, hz * 3.93, v * v * 0.32, tau * 0.22, 0.001);
  addPartial(note, hz * 9.2, v * v * 0.10, tau * 0.08, 0.0008);
  // The mallet's soft thud.
  Biquad click = Biquad::bandpass(std::min(hz * 6.0, 6000.0), 1.2);
  const std::size_t clickFrames = framesFor(0.006);
  for (std::size_t i = 0; i < clickFrames && i < note.size(); ++i) {
    const double env = 1.0 - static_cast<double>(i) / clickFrames;
    note[i] += click.process(noise(random)) * static_cast<float>(0.25 * v * env);
  }
  fadeOut(note, 0.01);
  return note;
}

Signal steelPan(double hz, double velocity) {
  const double tau = std::clamp(0.7 * std::sqrt(440.0 / hz), 0.25, 1.1);
  Signal note(std::min(ringFrames(tau), framesFor(2.6)), 0.0f);
  const double v = std::clamp(velocity, 0.0, 1.0);
  // Fundamental with a slightly detuned twin (the shimmer of a pan), then
  // the octave and the twelfth that give the pan its voice.
  addPartial(note, hz, v * 0.8, tau, 0.004);
  addPartial(note, hz * 1.0035, v * 0.3, tau * 0.8, 0.004);
  addPartial(note, hz * 2.0, v * 0.5, tau * 0.6, 0.003);
  addPartial(note, hz * 3.01, v * v * 0.22, tau * 0.35, 0.003);
  addPartial(note, hz * 4.02, v * v * 0.08, tau * 0.15, 0.002);
  fadeOut(note, 0.08);
  return note;
}

Signal bell(double hz, double velocity, double ring) {
  const double tau = 1.2 * ring;
  Signal note(ringFrames(tau), 0.0f);
  const double v = std::clamp(velocity, 0.0, 1.0);
  // The classic inharmonic bell series: hum, prime, tierce-ish and above.
  addPartial(note, hz * 0.5, v * 0.25, tau * 1.3, 0.003);
  addPartial(note, hz, v, tau, 0.002);
  addPartial(note, hz * 2.0, v * 0.5, tau * 0.7, 0.002);
  addPartial(note, hz * 2.76, v * 0.35, tau * 0.5, 0.0015);
  addPartial(note, hz * 5.4, v * 0.18, tau * 0.22, 0.001);
  addPartial(note, hz * 8.93, v * 0.08, tau * 0.1, 0.001);
  fadeOut(note, 0.02);
  return note;
}

Signal woodKnock(double hz, double velocity, Random& random) {
  Signal note(framesFor(0.12), 0.0f);
  const double v = std::clamp(velocity, 0.0, 1.0);
  // A hollow block: a few quickly damped body resonances and a dry tick.
  addPartial(note, hz, v, 0.030, 0.0005);
  addPartial(note, hz * 2.31, v * 0.45, 0.016, 0.0005);
  addPartial(note, hz * 4.12, v * 0.2, 0.008, 0.0004);
  Biquad tick = Biquad::bandpass(std::min(hz * 3.0, 8000.0), 0.9);
  const std::size_t tickFrames = framesFor(0.004);
  for (std::size_t i = 0; i < tickFrames; ++i) {
    const double env = 1.0 - static_cast<double>(i) / tickFrames;
    note[i] += tick.process(noise(random)) * static_cast<float>(0.6 * v * env);
  }
  fadeOut(note, 0.01);
  return note;
}

Signal pad(double hz, double seconds, double velocity) {
  const std::size_t frames = framesFor(seconds);
  Signal voices(frames, 0.0f);
  const double v = std::clamp(velocity, 0.0, 1.0);
  // Three gently detuned voices of a few harmonics (partials that do not decay)...
  static constexpr double kDetune[] = {1.0, 1.003, 0.997};
  static constexpr double kHarmonics[] = {1.0, 0.35, 0.12};
  constexpr double kForever = 1e9;
  for (const double d : kDetune) {
    for (std::size_t h = 0; h < 3; ++h) {
      addPartial(voices, hz * d * static_cast<double>(h + 1), kHarmonics[h], kForever, 0.0);
    }
  }
  // ...under a slow swell that starts and ends at silence.
  for (std::size_t i = 0; i < frames; ++i) {
    const double swell = std::sin(kPi * static_cast<double>(i) / static_cast<double>(frames));
    voices[i] *= static_cast<float>(v * 0.25 * swell * swell);
  }
  return voices;
}

Signal noiseBurst(double seconds, double attack, double tau, double hz, double q, Random& random) {
  Signal burst(framesFor(seconds), 0.0f);
  Biquad band = Biquad::bandpass(hz, q);
  const std::size_t attackFrames = std::max<std::size_t>(1, framesFor(attack));
  for (std::size_t i = 0; i < burst.size(); ++i) {
    double env = 1.0;
    if (i < attackFrames) {
      env = static_cast<double>(i) / attackFrames;
    } else {
      env = std::exp(-static_cast<double>(i - attackFrames) / (tau * kRate));
    }
    burst[i] = band.process(noise(random)) * static_cast<float>(env);
  }
  fadeOut(burst, std::min(0.01, seconds * 0.5));
  return burst;
}

}  // namespace castaway::sfxgen
