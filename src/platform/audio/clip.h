#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace castaway::audio {

// A sound to play. Effects are decoded and held whole in memory: 16-bit
// samples, interleaved when there are two channels. Music is streamed: the
// clip holds no samples, only its file and length, and a backend that
// plays it reads the file a piece at a time (see ClipStream).
struct Clip {
  std::string name;  // the name it was loaded by, e.g. "sfx/btn"
  int sampleRate = 0;
  int channels = 0;  // 1 or 2
  std::vector<std::int16_t> samples;
  // Set for a streamed clip: the file it is read from and its length.
  std::string streamPath;
  std::size_t streamFrames = 0;

  bool streamed() const { return !streamPath.empty(); }
  std::size_t frames() const {
    if (streamed()) return streamFrames;
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
  }
};

// Clips are shared between the cache and the players that use them; an
// empty reference is "no clip", which plays as silence.
using ClipRef = std::shared_ptr<const Clip>;

}  // namespace castaway::audio
