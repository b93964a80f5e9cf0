#include "platform/audio/clip_decoder.h"

#include "platform/audio/clip_reader.h"

namespace castaway::audio {

namespace {

DecodeResult failure(std::string why) {
  return DecodeResult{std::nullopt, std::move(why)};
}

}  // namespace

DecodeResult decodeClip(ClipReader& reader, const std::string& name) {
  Clip clip;
  clip.name = name;
  clip.sampleRate = reader.sampleRate();
  clip.channels = reader.channels();
  // The frame count in the header is only a hint: read until the end, in
  // blocks, and stop at the length limit whatever the header says.
  const auto limit = static_cast<std::int64_t>(kMaxClipSeconds * reader.sampleRate());
  const auto width = static_cast<std::size_t>(reader.channels());
  if (reader.declaredFrames() > 0 && reader.declaredFrames() <= limit) {
    clip.samples.reserve(static_cast<std::size_t>(reader.declaredFrames()) * width);
  }
  constexpr std::size_t kBlock = 8192;
  std::int64_t total = 0;
  std::vector<std::int16_t> block(kBlock * width);
  for (;;) {
    const std::size_t got = reader.read(block.data(), kBlock);
    clip.samples.insert(clip.samples.end(), block.begin(),
                        block.begin() + static_cast<std::ptrdiff_t>(got * width));
    total += static_cast<std::int64_t>(got);
    if (total > limit) {
      return failure("is longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
    }
    if (got < kBlock) break;
  }
  if (reader.failed()) return failure(reader.error());
  if (clip.samples.empty()) return failure("holds no sound");
  // A file that did not declare its length grew the vector by doubling.
  if (clip.samples.capacity() > clip.samples.size() + clip.samples.size() / 8) {
    clip.samples.shrink_to_fit();
  }
  return DecodeResult{std::move(clip), {}};
}

DecodeResult decodeClipFile(const std::string& path, const std::string& name) {
  std::string why;
  const std::unique_ptr<ClipReader> reader = ClipReader::open(path, why);
  if (!reader) return failure(why);
  return decodeClip(*reader, name);
}

}  // namespace castaway::audio
