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

// How loud a sound is while it sounds: the root mean square over the 50 ms
// stretches no more than 12 dB below its loudest one (so a short effect's
// silent tail and a long one's quiet fade do not pull it down), over every
// channel. 0 for silence.
double soundingLevel(const Sound& sound);

// Scales the whole sound so that its peak is `target` (a silent sound stays silent).
void normalise(Sound& sound, float target);

// Soft saturation: each sample through tanh(drive x), scaled back so that a
// full-scale sample stays at full scale. It lifts the quiet parts of a
// spiky sound (crackles, clicks) towards its peaks, so it sounds louder at
// the same peak.
void saturate(Sound& sound, double drive);

// Linear fades at the ends, so a clip never starts or stops on a jump.
void fadeIn(Signal& signal, double seconds);
void fadeOut(Signal& signal, double seconds);

}  // namespace castaway::sfxgen
