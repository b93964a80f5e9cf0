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

class ClipReader;

// Decodes a sound file whole into 16-bit samples, with the build's decoder
// (see ClipReader: Ogg Vorbis always; WAV, FLAC and more with libsndfile).
// Mono and stereo only; an empty file, a broken file or one longer than
// kMaxClipSeconds gives an error.
DecodeResult decodeClipFile(const std::string& path, const std::string& name);
// The same from an opened reader, read from where it stands to its end.
DecodeResult decodeClip(ClipReader& reader, const std::string& name);

}  // namespace castaway::audio
