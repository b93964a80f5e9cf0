/*
 * Writes short tones into a scratch folder, opens them through each decoder in turn and compares
 * the 16-bit samples that come out. A reader moves forward as it is read, so it has to be rewound
 * before a second pass. The last test takes a real music file through decodeClip instead of
 * reading the samples itself.
 */
#include "platform/audio/clip_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/audio/clip_decoder.h"
#include "platform/core/paths.h"
#include "test_clips.h"

namespace castaway::audio {
namespace {

using testing::ScratchAssets;
using testing::writeTone;

// The same cases run on each decoder a build can choose.
struct Decoder {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // Gives null for a file it refuses and puts the reason in why.
  std::unique_ptr<ClipReader> (*open)(const std::string& path, std::string& why);
};
const Decoder kDecoders[] = {
    {"Sndfile", openSndfileReader},
    {"Vorbisfile", openVorbisfileReader},
};

class ClipReaderTest : public ::testing::TestWithParam<Decoder> {
 protected:
  std::unique_ptr<ClipReader> open(const std::filesystem::path& path) {
    // Without this, a reason left by an earlier refusal would satisfy the next check that a reason
    // was given.
    why.clear();
    return GetParam().open(path.string(), why);
  }

  // Every frame of a reader, read in pieces of `piece` frames.
  static std::vector<std::int16_t> readAll(ClipReader& reader, std::size_t piece) {
    std::vector<std::int16_t> all;
    // Samples of the channels are interleaved, so 333 stereo frames need room for 666 values.
    std::vector<std::int16_t> block(piece * static_cast<std::size_t>(reader.channels()));
    for (;;) {
      const std::size_t got = reader.read(block.data(), piece);
      all.insert(all.end(), block.begin(),
                 block.begin() + static_cast<std::ptrdiff_t>(got * reader.channels()));
      // A short read is taken as the end. When the length is an exact multiple of the piece, one
      // more read returning 0 ends the loop. A failure part-way can look the same, so failed() has
      // to be asked separately.
      if (got < piece) return all;
    }
  }

  ScratchAssets assets;
  std::string why;
};

TEST_P(ClipReaderTest, ReadsAToneWhateverThePieceSize) {
  ASSERT_TRUE(
      writeTone(assets.path() / "tone.ogg", 0.75, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050));
  auto reader = open(assets.path() / "tone.ogg");
  ASSERT_NE(reader, nullptr) << why;
  EXPECT_EQ(reader->sampleRate(), 22050);
  EXPECT_EQ(reader->channels(), 2);
  // More frames than the tone has, so the first read can take it all.
  const std::vector<std::int16_t> whole = readAll(*reader, 100000);
  EXPECT_FALSE(reader->failed()) << reader->error();
  EXPECT_EQ(static_cast<std::int64_t>(whole.size()), reader->declaredFrames() * 2);
  // 0.75 s at 22050 Hz is 16537.5 frames; the tolerance allows about 22 frames either way.
  EXPECT_NEAR(static_cast<double>(whole.size()) / 2 / 22050, 0.75, 1e-3);
  // The tone is heard at its level: 0.4 of full scale, never clipped.
  const auto [low, high] = std::minmax_element(whole.begin(), whole.end());
  // 0.4 of 32767 is about 13107; the bounds leave room for lossy coding.
  EXPECT_GT(*high, 12000);
  EXPECT_LT(*high, 14500);
  EXPECT_LT(*low, -12000);

  // Odd pieces, and again after a rewind, give the very same samples.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{333}, std::size_t{4097}}) {
    SCOPED_TRACE(piece);
    // The last pass left the reader at its end, where a further read would give nothing.
    ASSERT_TRUE(reader->rewind());
    EXPECT_EQ(readAll(*reader, piece), whole);
  }
}

TEST_P(ClipReaderTest, BothDecodersGiveTheSameSamples) {
  ASSERT_TRUE(writeTone(assets.path() / "mono.ogg", 0.3, 1));
  auto reader = open(assets.path() / "mono.ogg");
  ASSERT_NE(reader, nullptr) << why;
  std::string otherWhy;
  auto other = openVorbisfileReader((assets.path() / "mono.ogg").string(), otherWhy);
  ASSERT_NE(other, nullptr) << otherWhy;
  const auto mine = readAll(*reader, 512);
  const auto theirs = readAll(*other, 512);
  ASSERT_EQ(mine.size(), theirs.size());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // Decoders may round to 16 bits differently, so a difference of 1 is allowed. The assert stops
    // at the first bad sample instead of reporting thousands.
    ASSERT_NEAR(mine[i], theirs[i], 1) << "sample " << i;
  }
}

TEST_P(ClipReaderTest, UnplayableFilesAreRefusedWithAReason) {
  // std::ofstream does not create folders, and would fail here without a word.
  std::filesystem::create_directories(assets.path());
  // Starts with the mark of a real Ogg page, so looking at the first four bytes alone is not
  // enough to refuse it.
  std::ofstream(assets.path() / "broken.ogg", std::ios::binary) << "OggS but not really a sound";
  std::ofstream(assets.path() / "empty.ogg", std::ios::binary);
  ASSERT_TRUE(writeTone(assets.path() / "surround.ogg", 0.1, 3));
  for (const char* file : {"missing.ogg", "broken.ogg", "empty.ogg", "surround.ogg"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(open(assets.path() / file), nullptr);
    EXPECT_FALSE(why.empty());
  }
  // Relies on surround.ogg being last in the list, since why holds the reason from the latest
  // open.
  EXPECT_NE(why.find("3 channels"), std::string::npos) << why;
}

// The game's own music, whole through the decoder and the length limit.
TEST_P(ClipReaderTest, DecodesTheTitleMusicWhole) {
  auto reader = open(std::filesystem::path(paths::assetsDir()) / "sfx/Focus on This.ogg");
  ASSERT_NE(reader, nullptr) << why;
  const DecodeResult result = decodeClip(*reader, "sfx/Focus on This");
  ASSERT_TRUE(result.clip.has_value()) << result.error;
  // Equal counts show that the length limit cut nothing off.
  EXPECT_EQ(static_cast<std::int64_t>(result.clip->frames()), reader->declaredFrames());
  EXPECT_GT(result.clip->seconds(), 30.0);
}

INSTANTIATE_TEST_SUITE_P(Decoders, ClipReaderTest, ::testing::ValuesIn(kDecoders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway::audio
