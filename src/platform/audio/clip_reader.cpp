/*
 * Sends the opening of a clip to the decoder chosen by a build switch, and words the reason when a
 * channel count or sample rate cannot be played.
 */
#include "platform/audio/clip_reader.h"

namespace castaway::audio {

std::unique_ptr<ClipReader> ClipReader::open(const std::string& path, std::string& why) {
#if CASTAWAY_AUDIO_DECODER_VORBISFILE
  return openVorbisfileReader(path, why);
#else
  return openSndfileReader(path, why);
#endif
}

std::string_view ClipReader::decoderName() {
#if CASTAWAY_AUDIO_DECODER_VORBISFILE
  return "libvorbisfile";
#else
  return "libsndfile";
#endif
}

std::string unplayableLayout(int channels, long sampleRate) {
  if (channels != 1 && channels != 2) {
    return "has " + std::to_string(channels) + " channels; only mono and stereo can be played";
  }
  // Both limits are themselves allowed: 1000 and 192000 pass, 999 and 192001 do not.
  if (sampleRate < 1000 || sampleRate > 192000) {
    return "has an unusable sample rate of " + std::to_string(sampleRate);
  }
  return {};
}

}  // namespace castaway::audio
