#include "platform/audio/clip_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/audio/clip_decoder.h"
#include "platform/audio/clip_loader.h"
#include "platform/core/paths.h"
#include "support/log_capture.h"
#include "test_clips.h"

namespace castaway::audio {
namespace {

using testing::ScratchAssets;
using testing::writeTone;

struct Decoder {
  const char* name;
  std::unique_ptr<ClipReader> (*open)(const std::string& path, std::string& why);
};
const Decoder kDecoders[] = {
    {"Sndfile", openSndfileReader},
    {"Vorbisfile", openVorbisfileReader},
};

class ClipStreamTest : public ::testing::TestWithParam<Decoder> {
 protected:
  std::unique_ptr<ClipReader> open(const std::filesystem::path& path) {
    std::string why;
    auto reader = GetParam().open(path.string(), why);
    EXPECT_NE(reader, nullptr) << why;
    return reader;
  }
  // The clip decoded whole, the way effects are.
  std::vector<std::int16_t> decoded(const std::filesystem::path& path) {
    auto reader = open(path);
    if (!reader) return {};
    DecodeResult result = decodeClip(*reader, "whole");
    return result.clip ? result.clip->samples : std::vector<std::int16_t>{};
  }
  // `frames` frames of a stream, filled `piece` frames at a time as a
  // device's buffers are.
  static std::vector<std::int16_t> streamed(ClipStream& stream, std::size_t frames,
                                            std::size_t piece) {
    const auto width = static_cast<std::size_t>(stream.channels());
    std::vector<std::int16_t> out(frames * width);
    std::size_t done = 0;
    while (done < frames) {
      const std::size_t got =
          stream.fill(out.data() + done * width, std::min(piece, frames - done));
      done += got;
      if (got == 0) break;
    }
    out.resize(done * width);
    return out;
  }

  ScratchAssets assets;
};

// A looping stream is the clip again and again, sample for sample: the end
// joins the start with nothing dropped or added at the seam, whatever the
// pieces it is filled in.
TEST_P(ClipStreamTest, ALoopJoinsItsStartWithoutAGap) {
  const auto file = assets.path() / "loop.ogg";
  ASSERT_TRUE(writeTone(file, 0.3, 2));
  const std::vector<std::int16_t> whole = decoded(file);
  ASSERT_FALSE(whole.empty());
  const std::size_t frames = whole.size() / 2;
  for (const std::size_t piece : {std::size_t{1000}, frames, frames + 7}) {
    SCOPED_TRACE(piece);
    ClipStream stream(open(file));
    stream.setLoop(true);
    const std::vector<std::int16_t> out = streamed(stream, frames * 2 + frames / 2, piece);
    ASSERT_EQ(out.size(), whole.size() * 2 + (frames / 2) * 2);
    EXPECT_FALSE(stream.ended());
    for (std::size_t i = 0; i < out.size(); ++i) {
      ASSERT_EQ(out[i], whole[i % whole.size()])
          << "sample " << i << " of a loop of " << whole.size();
    }
  }
}

// The island loop itself, across its seam: the last second and the first
// second of the decoded file, back to back.
TEST_P(ClipStreamTest, TheTitleMusicLoopsSeamlessly) {
  const auto file = std::filesystem::path(paths::assetsDir()) / "sfx/Focus on This.ogg";
  const std::vector<std::int16_t> whole = decoded(file);
  ASSERT_FALSE(whole.empty());
  ClipStream stream(open(file));
  stream.setLoop(true);
  const std::size_t frames = whole.size() / static_cast<std::size_t>(stream.channels());
  const std::size_t second = static_cast<std::size_t>(stream.sampleRate());
  const std::vector<std::int16_t> out = streamed(stream, frames + second, second);
  ASSERT_EQ(out.size(), whole.size() + second * stream.channels());
  const std::size_t width = static_cast<std::size_t>(stream.channels());
  for (std::size_t i = (frames - second) * width; i < out.size(); ++i) {
    ASSERT_EQ(out[i], whole[i % whole.size()]) << "sample " << i;
  }
}

TEST_P(ClipStreamTest, AStreamThatDoesNotLoopEndsAndStartsAgain) {
  const auto file = assets.path() / "once.ogg";
  ASSERT_TRUE(writeTone(file, 0.2, 1));
  const std::vector<std::int16_t> whole = decoded(file);
  ClipStream stream(open(file));
  EXPECT_EQ(streamed(stream, whole.size() * 3, 512), whole);
  EXPECT_TRUE(stream.ended());
  std::int16_t sample = 0;
  EXPECT_EQ(stream.fill(&sample, 1), 0u);
  ASSERT_TRUE(stream.restart());
  EXPECT_FALSE(stream.ended());
  EXPECT_EQ(streamed(stream, whole.size(), 333), whole);
}

// A file with a header and no sound never spins a loop round and round.
TEST_P(ClipStreamTest, AnEmptyLoopEnds) {
  const auto file = assets.path() / "empty.ogg";
  ASSERT_TRUE(writeTone(file, 0.0, 1));
  std::string why;
  auto reader = GetParam().open(file.string(), why);
  if (!reader) GTEST_SKIP() << "the decoder refuses an empty file at once: " << why;
  ClipStream stream(std::move(reader));
  stream.setLoop(true);
  std::vector<std::int16_t> out(100);
  EXPECT_EQ(stream.fill(out.data(), 100), 0u);
  EXPECT_TRUE(stream.ended());
}

INSTANTIATE_TEST_SUITE_P(Decoders, ClipStreamTest, ::testing::ValuesIn(kDecoders),
                         [](const auto& info) { return std::string(info.param.name); });

// The loader hands music out to be streamed: its file looked at, nothing
// decoded, the same length as the decoded clip.
TEST(ClipLoaderStream, AStreamedClipHoldsItsFileAndLengthOnly) {
  ScratchAssets assets;
  castaway::testing::LogCapture log;
  ASSERT_TRUE(writeTone(assets.path() / "sfx/tune.ogg", 0.4, 2));
  ClipLoader loader(assets.dir());
  const ClipRef stream = loader.stream("sfx/tune");
  const ClipRef whole = loader.load("sfx/tune");
  ASSERT_NE(stream, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(stream->streamed());
  EXPECT_TRUE(stream->samples.empty());
  EXPECT_EQ(stream->frames(), whole->frames());
  EXPECT_EQ(stream->channels, 2);
  EXPECT_EQ(stream->name, "sfx/tune");

  for (const char* name : {"sfx/missing", "../outside"}) {
    SCOPED_TRACE(name);
    log.clear();
    EXPECT_EQ(loader.stream(name), nullptr);
    EXPECT_EQ(loader.stream(name), nullptr);
    EXPECT_EQ(log.warnings().size(), 1u);
  }
}

}  // namespace
}  // namespace castaway::audio
