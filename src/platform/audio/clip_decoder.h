#pragma once

#include <optional>
#include <string>

#include "platform/audio/clip.h"

namespace castaway::audio {

// The longest clip the game will hold in memory; a file that claims more
// is refused rather than trusted.
constexpr double kMaxClipSeconds = 600.0;

// A decoded clip, or why there is none.
struct DecodeResult {
  std::optional<Clip> clip;
  std::string error;
};

// Decodes a sound file (Ogg Vorbis, WAV, FLAC, anything libsndfile reads)
// into 16-bit samples. Mono and stereo only; an empty file, a broken file
// or one longer than kMaxClipSeconds gives an error.
DecodeResult decodeClipFile(const std::string& path, const std::string& name);

}  // namespace castaway::audio
