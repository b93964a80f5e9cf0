#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "catalog.h"
#include "music.h"
#include "ogg_file.h"

namespace castaway::sfxgen {
namespace {

// FNV-1a over the exact bits of every sample, channel after channel.
std::uint64_t hashOf(const Sound& sound) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const Signal& channel : sound.channels) {
    for (const float sample : channel) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &sample, sizeof bits);
      for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
      }
    }
  }
  return hash;
}

Bytes readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("castaway-sfxgen-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Two complete runs of the generator into two folders give the same files,
// byte for byte, and so the same decoded audio; the decoded clip is as long
// as the rendered one and keeps its level.
TEST(SfxGenerator, TwoRunsWriteIdenticalClips) {
  ScratchFolder first("first");
  ScratchFolder second("second");
  for (const ClipRecipe& recipe : catalog()) {
    std::string why;
    ASSERT_TRUE(writeClip(recipe, first.path().string(), why)) << recipe.name << ": " << why;
    ASSERT_TRUE(writeClip(recipe, second.path().string(), why)) << recipe.name << ": " << why;
  }
  for (const ClipRecipe& recipe : catalog()) {
    SCOPED_TRACE(std::string(recipe.name));
    const std::string file = fileNameOf(recipe.name);
    const Bytes a = readBytes(first.path() / file);
    const Bytes b = readBytes(second.path() / file);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);

    std::string why;
    const auto decodedA = decodeFile((first.path() / file).string(), why);
    const auto decodedB = decodeFile((second.path() / file).string(), why);
    ASSERT_TRUE(decodedA && decodedB) << why;
    EXPECT_EQ(hashOf(*decodedA), hashOf(*decodedB));

    // As long as rendered (the loop exactly one turn), and still at its level:
    // lossy coding moves the peak a little, never by anything like a doubling.
    if (recipe.loops) {
      EXPECT_EQ(decodedA->frames(), music::islandLoopFrames());
    }
    EXPECT_GT(decodedA->frames(), 0u);
    EXPECT_NEAR(peak(*decodedA), recipe.peak, 0.25f * recipe.peak);
  }
}

TEST(SfxGenerator, EveryClipLeavesHeadroom) {
  for (const ClipRecipe& recipe : catalog()) {
    SCOPED_TRACE(std::string(recipe.name));
    EXPECT_GT(recipe.peak, 0.1f);
    EXPECT_LT(recipe.peak, 0.71f);  // at least 3 dB below full scale before encoding
  }
}

TEST(SfxGenerator, IslandLoopJoinsItsStart) {
  const ClipRecipe* recipe = findRecipe("sfx/Focus on This");
  ASSERT_NE(recipe, nullptr);
  ASSERT_TRUE(recipe->loops);
  const Sound sound = renderClip(*recipe);
  EXPECT_NEAR(peak(sound), recipe->peak, 1e-4f);
  EXPECT_EQ(sound.frames(), music::islandLoopFrames());
  EXPECT_GE(static_cast<double>(sound.frames()) / kRate, 30.0);
  for (const Signal& channel : sound.channels) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < channel.size(); ++i)
      steps.push_back(std::fabs(channel[i] - channel[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float usualLargeStep = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(channel.front() - channel.back()), usualLargeStep);
  }
}

TEST(SfxGenerator, ClipNamesMapToFiles) {
  EXPECT_EQ(fileNameOf("sfx/btn"), "btn.ogg");
  EXPECT_EQ(fileNameOf("sfx/Focus on This"), "Focus on This.ogg");
  EXPECT_EQ(findRecipe("sfx/none"), nullptr);
  EXPECT_NE(serialOf("sfx/btn"), serialOf("sfx/ssr"));
}

TEST(OggSerial, RefusesBytesThatAreNotOggPages) {
  Bytes notOgg = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  EXPECT_FALSE(setOggSerial(notOgg, 7));
  Bytes truncated = {'O', 'g', 'g', 'S', 0, 2};
  EXPECT_FALSE(setOggSerial(truncated, 7));
}

}  // namespace
}  // namespace castaway::sfxgen
