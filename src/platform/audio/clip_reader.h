#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace castaway::audio {

// Reads a sound file a piece at a time as 16-bit samples, interleaved when
// there are two channels. Whole clips are decoded through it, and music is
// streamed through it while it plays, so no backend needs the whole file in
// memory. Which library decodes is chosen when the game is built
// (CASTAWAY_AUDIO_DECODER): libsndfile on the desktop, libvorbisfile (Ogg
// Vorbis only) where libsndfile cannot be built.
class ClipReader {
 public:
  virtual ~ClipReader() = default;

  // Opens a file with the build's decoder; null, with the reason in `why`,
  // for a file that is missing, broken, empty of channels, or not mono or
  // stereo, or at an unusable sample rate.
  static std::unique_ptr<ClipReader> open(const std::string& path, std::string& why);
  // The name of the build's decoder, for the log.
  static std::string_view decoderName();

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // The length the file declares, in frames; 0 when it does not tell.
  std::int64_t declaredFrames() const { return declaredFrames_; }

  // Reads up to `frames` frames into `out` (room for frames * channels()
  // samples) and returns how many it read: fewer only at the end of the
  // file or on a failure (then failed() says why).
  virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
  // Goes back to the first frame, for a loop; false when the file cannot.
  virtual bool rewind() = 0;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 protected:
  ClipReader(int sampleRate, int channels, std::int64_t declaredFrames)
      : sampleRate_(sampleRate), channels_(channels), declaredFrames_(declaredFrames) {}
  void fail(std::string why) { error_ = std::move(why); }

 private:
  int sampleRate_;
  int channels_;
  std::int64_t declaredFrames_;
  std::string error_;
};

// The two decoders behind ClipReader::open, for the tests that run the
// same cases on both. openSndfileReader is null with a reason in a build
// without libsndfile.
std::unique_ptr<ClipReader> openSndfileReader(const std::string& path, std::string& why);
std::unique_ptr<ClipReader> openVorbisfileReader(const std::string& path, std::string& why);

// Why a file's layout cannot be played, or empty when it can: mono or
// stereo, at a sample rate from 1 kHz to 192 kHz.
std::string unplayableLayout(int channels, long sampleRate);

// Float samples in [-1, 1] (a lossy file may overshoot) to 16-bit, held at
// full scale rather than wrapping round, rounded half away from zero.
inline void floatsToSamples(const float* in, std::int16_t* out, std::size_t count) {
  // Rounding by hand keeps this loop free of library calls, so the
  // compiler can vectorise it: a 36 s music file is 3 million samples.
  for (std::size_t i = 0; i < count; ++i) {
    const float held = in[i] < -1.0f ? -1.0f : (in[i] > 1.0f ? 1.0f : in[i]);
    const float scaled = held * 32767.0f;
    out[i] = static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
  }
}

}  // namespace castaway::audio
