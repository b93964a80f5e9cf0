/*
 * Decodes a clip through libsndfile into interleaved 16-bit samples, one block at a time. The
 * opener checks the layout before it hands the open file to a reader, which then owns it and
 * closes it when destroyed. In a build without libsndfile the opener still exists, but only
 * reports why it cannot read.
 */
#include "platform/audio/clip_reader.h"

#if CASTAWAY_HAVE_SNDFILE

#include <sndfile.h>

#include <vector>

namespace castaway::audio {

namespace {

// Reads through libsndfile (Ogg Vorbis, WAV, FLAC, ...) as floats, rounded
// to 16 bits here so that a lossy file's overshoot is held at full scale.
class SndfileReader final : public ClipReader {
 public:
  SndfileReader(SNDFILE* file, const SF_INFO& info)
      : ClipReader(info.samplerate, info.channels, info.frames), file_(file) {}
  ~SndfileReader() override { sf_close(file_); }
  SndfileReader(const SndfileReader&) = delete;
  SndfileReader& operator=(const SndfileReader&) = delete;

  std::size_t read(std::int16_t* out, std::size_t frames) override {
    if (failed()) return 0;
    const auto width = static_cast<std::size_t>(channels());
    std::size_t done = 0;
    while (done < frames) {
      const std::size_t want = std::min(frames - done, kBlock);
      block_.resize(want * width);
      const sf_count_t got = sf_readf_float(file_, block_.data(), static_cast<sf_count_t>(want));
      if (got <= 0) break;
      floatsToSamples(block_.data(), out + done * width, static_cast<std::size_t>(got) * width);
      done += static_cast<std::size_t>(got);
    }
    // A short count alone means the clip ended; only a library error marks the reader as failed.
    // Frames decoded before the error are still returned, and later reads give 0.
    if (done < frames && sf_error(file_) != SF_ERR_NO_ERROR) fail(sf_strerror(file_));
    return done;
  }

  bool rewind() override { return !failed() && sf_seek(file_, 0, SEEK_SET) == 0; }

 private:
  static constexpr std::size_t kBlock = 4096;
  SNDFILE* file_;
  std::vector<float> block_;
};

}  // namespace

std::unique_ptr<ClipReader> openSndfileReader(const std::string& path, std::string& why) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    // There is no handle to ask, so the null form gives the reason the last open failed.
    why = sf_strerror(nullptr);
    return nullptr;
  }
  why = unplayableLayout(info.channels, info.samplerate);
  // No reader owns the file yet, so it has to be closed by hand here.
  if (!why.empty()) {
    sf_close(file);
    return nullptr;
  }
  return std::make_unique<SndfileReader>(file, info);
}

}  // namespace castaway::audio

#else

namespace castaway::audio {

std::unique_ptr<ClipReader> openSndfileReader(const std::string& /*path*/, std::string& why) {
  why = "cannot be read: this build has no libsndfile";
  return nullptr;
}

}  // namespace castaway::audio

#endif
