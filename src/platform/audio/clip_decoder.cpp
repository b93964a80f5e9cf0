#include "platform/audio/clip_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace castaway::audio {

namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

DecodeResult failure(std::string why) {
  return DecodeResult{std::nullopt, std::move(why)};
}

}  // namespace

DecodeResult decodeClipFile(const std::string& path, const std::string& name) {
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return failure(sf_strerror(nullptr));
  if (info.channels != 1 && info.channels != 2) {
    return failure("has " + std::to_string(info.channels) +
                   " channels; only mono and stereo can be played");
  }
  if (info.samplerate < 1000 || info.samplerate > 192000) {
    return failure("has an unusable sample rate of " + std::to_string(info.samplerate));
  }
  Clip clip;
  clip.name = name;
  clip.sampleRate = info.samplerate;
  clip.channels = info.channels;
  // The frame count in the header is only a hint: read until the end, in
  // blocks, and stop at the length limit whatever the header says.
  const auto limit = static_cast<sf_count_t>(kMaxClipSeconds * info.samplerate);
  constexpr sf_count_t kBlock = 8192;
  if (info.frames > 0 && info.frames <= limit) {
    clip.samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
  }
  std::vector<float> block(static_cast<std::size_t>(kBlock * info.channels));
  sf_count_t total = 0;
  for (;;) {
    const sf_count_t got = sf_readf_float(file.get(), block.data(), kBlock);
    if (got <= 0) break;
    total += got;
    if (total > limit) {
      return failure("is longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
    }
    // Read as floats and rounded here, so that a lossy file's overshoot past
    // full scale is held at the limit instead of wrapping round. Rounding
    // half away from zero by hand keeps this loop free of library calls, so
    // the compiler can vectorise it: a 36 s music file is 3 million samples.
    const auto count = static_cast<std::size_t>(got * info.channels);
    const std::size_t at = clip.samples.size();
    clip.samples.resize(at + count);
    std::int16_t* out = clip.samples.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
      const float scaled = std::clamp(block[i], -1.0f, 1.0f) * 32767.0f;
      out[i] = static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    }
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return failure(sf_strerror(file.get()));
  if (clip.samples.empty()) return failure("holds no sound");
  return DecodeResult{std::move(clip), {}};
}

}  // namespace castaway::audio
