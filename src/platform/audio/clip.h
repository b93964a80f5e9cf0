#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace castaway::audio {

// A decoded sound, held whole in memory: 16-bit samples, interleaved when
// there are two channels.
struct Clip {
  std::string name;  // the name it was loaded by, e.g. "sfx/btn"
  int sampleRate = 0;
  int channels = 0;  // 1 or 2
  std::vector<std::int16_t> samples;

  std::size_t frames() const {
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
