#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    if (recipe.loops()) {
      EXPECT_EQ(decodedA->frames(), recipe.loopFrames());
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

// Every loop is exactly its length and its last sample runs into its first
// with no larger step than the music makes anyway.
TEST(SfxGenerator, EveryLoopJoinsItsStart) {
  int loops = 0;
  for (const ClipRecipe& recipe : catalog()) {
    if (!recipe.loops()) continue;
    SCOPED_TRACE(std::string(recipe.name));
    ++loops;
    EXPECT_EQ(recipe.kind, ClipKind::music);
    const Sound sound = renderClip(recipe);
    EXPECT_NEAR(peak(sound), recipe.peak, 1e-4f);
    EXPECT_EQ(sound.frames(), recipe.loopFrames());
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
  EXPECT_EQ(loops, 2) << "the island loop and the game over's lament";
}

// Levels as the player hears them, without listening: each effect's level
// while it sounds, times the volume the game plays it at. Eating and
// drinking, played at 0.4 on their dedicated player, are within 3 dB of the
// middle of the effects played at full volume; the night's ambience, under
// the music, is at least 3 dB below it.
TEST(SfxGenerator, EffectsAreHeardAtOneLevelAndTheNightBelowIt) {
  std::vector<double> full;
  std::vector<std::pair<std::string_view, double>> singles;
  double night = 0.0;
  for (const ClipRecipe& recipe : catalog()) {
    if (recipe.kind != ClipKind::effect) continue;
    const double heard = soundingLevel(renderClip(recipe)) * recipe.playedAt;
    if (recipe.name == "sfx/night") night = heard;
    if (recipe.playedAt < 1.0f) {
      singles.emplace_back(recipe.name, heard);
    } else {
      full.push_back(heard);
    }
  }
  ASSERT_GE(full.size(), 5u);
  std::sort(full.begin(), full.end());
  const double middle = full[full.size() / 2];
  const auto decibels = [middle](double level) { return 20.0 * std::log10(level / middle); };
  ASSERT_EQ(singles.size(), 2u) << "eating and drinking";
  for (const auto& [name, heard] : singles) {
    EXPECT_NEAR(decibels(heard), 0.0, 3.0) << name << " against the other effects";
  }
  EXPECT_LT(decibels(night), -3.0) << "the night's ambience is soft";
}

// The level measure itself: a steady tone is measured at its RMS whatever
// silence follows it, and silence at 0.
TEST(SoundingLevel, IgnoresSilentTailsAndMeasuresRms) {
  Sound tone = Sound::mono(framesFor(2.0));
  for (std::size_t i = 0; i < framesFor(0.5); ++i) {
    tone.channels[0][i] =
        static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979 * 441.0 * i / kRate));
  }
  EXPECT_NEAR(soundingLevel(tone), 0.5 / std::sqrt(2.0), 1e-3);
  EXPECT_EQ(soundingLevel(Sound::mono(1000)), 0.0);
  EXPECT_EQ(soundingLevel(Sound{}), 0.0);
}

// How bright a sound is: its zero crossings per second over the 10 ms
// stretches within 20 dB of its loudest one, which follows where its energy
// lies.
double crossingsPerSecond(const Sound& sound) {
  const Signal& x = sound.channels.front();
  const std::size_t window = framesFor(0.01);
  std::vector<double> levels;
  for (std::size_t at = 0; at + window <= x.size(); at += window) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + window; ++i) sum += static_cast<double>(x[i]) * x[i];
    levels.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  if (levels.empty()) return 0.0;
  const double loudest = *std::max_element(levels.begin(), levels.end());
  std::size_t crossings = 0;
  std::size_t sounding = 0;
  for (std::size_t w = 0; w < levels.size(); ++w) {
    if (levels[w] < loudest * 0.1) continue;
    for (std::size_t i = w * window + 1; i < (w + 1) * window; ++i) {
      if ((x[i] >= 0.0f) != (x[i - 1] >= 0.0f)) ++crossings;
    }
    sounding += window;
  }
  return static_cast<double>(crossings) * kRate / static_cast<double>(sounding);
}

// A press that cannot act is heard as such beside the click that comes with
// it: the refusal is far duller (its energy an octave and more lower) and
// lasts longer than the tap.
TEST(SfxGenerator, TheRefusalSoundsUnlikeTheClick) {
  const ClipRecipe* click = findRecipe("sfx/btn");
  const ClipRecipe* refusal = findRecipe("sfx/refuse");
  ASSERT_NE(click, nullptr);
  ASSERT_NE(refusal, nullptr);
  const Sound tap = renderClip(*click);
  const Sound no = renderClip(*refusal);
  EXPECT_LT(crossingsPerSecond(no), crossingsPerSecond(tap) / 2.0)
      << crossingsPerSecond(no) << " against " << crossingsPerSecond(tap);
  EXPECT_GT(no.frames(), tap.frames() * 2);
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
