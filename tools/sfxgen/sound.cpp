/*
 * Arithmetic on sample buffers: mixing one signal into another, measuring level, and shaping a
 * clip. Lengths in seconds become frame counts through one rounding helper, which the level
 * windows and the fades share. Panning comes down to one mono mix per side, and normalising takes
 * its gain from the peak measurement. Mixing, scaling, saturating and fading change the caller's
 * samples in place, never the buffer's length, and no state is kept between calls.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace castaway::sfxgen {

std::size_t framesFor(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kRate));
}

void mixInto(Signal& dst, const Signal& src, std::ptrdiff_t start, float gain, bool wrap) {
  const auto length = static_cast<std::ptrdiff_t>(dst.size());
  // An empty destination has no frame to wrap to, and the remainder below would divide by zero.
  if (length == 0) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
    if (wrap) {
      at %= length;
      // The remainder keeps the sign of a negative position: with length 10, frame -3 stays -3 and
      // becomes 7 here.
      if (at < 0) at += length;
    } else if (at < 0) {
      continue;
    } else if (at >= length) {
      break;
    }
    dst[static_cast<std::size_t>(at)] += src[i] * gain;
  }
}

void mixPanned(Sound& dst, const Signal& src, std::ptrdiff_t start, float gain, float pan,
               bool wrap) {
  if (dst.channelCount() == 1) {
    mixInto(dst.channels[0], src, start, gain, wrap);
    return;
  }
  // Constant power: the angle runs from 0 (left) to pi/2 (right).
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.14159265358979323846;
  // At pan 0 the angle is pi/4, so both sides get about 0.707 of the gain and their squares still
  // sum to one.
  mixInto(dst.channels[0], src, start, gain * static_cast<float>(std::cos(angle)), wrap);
  mixInto(dst.channels[1], src, start, gain * static_cast<float>(std::sin(angle)), wrap);
}

float peak(const Sound& sound) {
  float result = 0.0f;
  for (const Signal& channel : sound.channels) {
    for (const float sample : channel) result = std::max(result, std::fabs(sample));
  }
  return result;
}

double soundingLevel(const Sound& sound) {
  const std::size_t window = framesFor(0.05);
  std::vector<double> powers;
  for (std::size_t start = 0; start < sound.frames(); start += window) {
    const std::size_t end = std::min(sound.frames(), start + window);
    double sum = 0.0;
    for (const Signal& channel : sound.channels) {
      for (std::size_t i = start; i < end; ++i) sum += double{channel[i]} * channel[i];
    }
    // The last window may be short, so each is divided by its own sample count.
    powers.push_back(sum / static_cast<double>((end - start) * sound.channels.size()));
  }
  const double loudest = powers.empty() ? 0.0 : *std::max_element(powers.begin(), powers.end());
  if (loudest <= 0.0) return 0.0;
  // 12 dB below in level is a sixteenth in power.
  double sum = 0.0;
  std::size_t counted = 0;
  for (const double power : powers) {
    // The loudest window always passes this test, so the count is at least 1 when it divides
    // below.
    if (power < loudest / 16.0) continue;
    sum += power;
    ++counted;
  }
  return std::sqrt(sum / static_cast<double>(counted));
}

void normalise(Sound& sound, float target) {
  const float current = peak(sound);
  if (current <= 0.0f) return;
  const float gain = target / current;
  for (Signal& channel : sound.channels) {
    for (float& sample : channel) sample *= gain;
  }
}

void saturate(Sound& sound, double drive) {
  // At zero drive tanh is 0 and the scale would be infinite, so the sound is left as it is.
  if (drive <= 0.0) return;
  const double scale = 1.0 / std::tanh(drive);
  for (Signal& channel : sound.channels) {
    for (float& sample : channel) sample = static_cast<float>(std::tanh(drive * sample) * scale);
  }
}

void fadeIn(Signal& signal, double seconds) {
  // A signal shorter than the fade gets a ramp squeezed into its whole length.
  const std::size_t frames = std::min(signal.size(), framesFor(seconds));
  for (std::size_t i = 0; i < frames; ++i) {
    signal[i] *= static_cast<float>(i) / static_cast<float>(frames);
  }
}

void fadeOut(Signal& signal, double seconds) {
  const std::size_t frames = std::min(signal.size(), framesFor(seconds));
  const std::size_t first = signal.size() - frames;
  for (std::size_t i = 0; i < frames; ++i) {
    // The ramp ends on exactly 0: over 4 frames the factors are 0.75, 0.5, 0.25, 0.
    signal[first + i] *= static_cast<float>(frames - 1 - i) / static_cast<float>(frames);
  }
}

}  // namespace castaway::sfxgen
