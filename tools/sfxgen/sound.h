#pragma once

#include <cstddef>
#include <vector>

namespace castaway::sfxgen {

// Every clip is rendered at this rate.
constexpr int kRate = 44100;

// A mono signal, one float per frame.
using Signal = std::vector<float>;

// A rendered clip: one signal per channel, all the same length.
struct Sound {
  std::vector<Signal> channels;

  static Sound mono(std::size_t frames) { return Sound{{Signal(frames, 0.0f)}}; }
  static Sound stereo(std::size_t frames) {
    return Sound{{Signal(frames, 0.0f), Signal(frames, 0.0f)}};
  }
  static Sound ofMono(Signal signal) { return Sound{{std::move(signal)}}; }

  std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
  int channelCount() const { return static_cast<int>(channels.size()); }
};

// Frames in a length of time, rounded to the nearest frame.
std::size_t framesFor(double seconds);

// Adds `src` times `gain` into `dst` from frame `start`. With `wrap`, what
// runs past the end continues at the start (for loops); otherwise it is cut.
void mixInto(Signal& dst, const Signal& src, std::ptrdiff_t start, float gain, bool wrap);

// Adds a mono signal into a stereo sound at a pan position (-1 left, +1 right),
// with constant-power panning.
void mixPanned(Sound& dst, const Signal& src, std::ptrdiff_t start, float gain, float pan,
               bool wrap);

// The largest absolute sample value over every channel.
float peak(const Sound& sound);

// Scales the whole sound so that its peak is `target` (a silent sound stays silent).
void normalise(Sound& sound, float target);

// Linear fades at the ends, so a clip never starts or stops on a jump.
void fadeIn(Signal& signal, double seconds);
void fadeOut(Signal& signal, double seconds);

}  // namespace castaway::sfxgen
