#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/clip.h"

namespace castaway::audio::testing {

// A clip made in memory: a quiet tone of `seconds` at a low rate, so that
// tests hold exact lengths without big buffers.
inline ClipRef makeClip(double seconds, int rate = 1000, int channels = 1) {
  auto clip = std::make_shared<Clip>();
  clip->name = "test/tone";
  clip->sampleRate = rate;
  clip->channels = channels;
  const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
  clip->samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    clip->samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(0.3 * static_cast<double>(i)));
  }
  return clip;
}

// Writes a tone as a sound file (Ogg Vorbis unless another format is given).
inline bool writeTone(const std::filesystem::path& path, double seconds, int channels,
                      int format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, int rate = 22050) {
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  const auto frames = static_cast<sf_count_t>(seconds * rate);
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.4f * static_cast<float>(std::sin(0.05 * static_cast<double>(i / channels)));
  }
  const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
  sf_close(file);
  return ok;
}

// An assets folder of its own for one test, removed afterwards.
class ScratchAssets {
 public:
  ScratchAssets()
      : path_(
            std::filesystem::temp_directory_path() /
            ("castaway-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string dir() const { return path_.string(); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

}  // namespace castaway::audio::testing
