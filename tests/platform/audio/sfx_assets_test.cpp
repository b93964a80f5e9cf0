#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/clip_loader.h"
#include "platform/core/paths.h"

namespace castaway::audio {
namespace {

// Every clip the game plays, as the screens name it, and how long it may be.
struct ShippedClip {
  const char* name;
  double minSeconds;
  double maxSeconds;
};
constexpr ShippedClip kShipped[] = {
    {"sfx/btn", 0.05, 0.5},
    {"sfx/drawcard", 0.1, 1.0},
    {"sfx/ssr", 0.5, 4.0},
    {"sfx/dead", 0.5, 5.0},
    {"sfx/achievementTip", 0.3, 3.0},
    {"sfx/gear", 0.2, 3.0},
    {"sfx/lever", 0.2, 2.0},
    {"sfx/eat1", 0.3, 2.0},
    {"sfx/drink1", 0.3, 2.0},
    {"sfx/night", 2.0, 5.0},
    {"sfx/morning", 0.3, 3.0},
    {"sfx/Focus on This", 30.0, 120.0},
    {"sfx/hakujo_rensa", 20.0, 180.0},
    {"sfx/lament", 20.0, 120.0},
};

double rmsOf(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = first; i < first + count; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

TEST(ShippedClips, EachDecodesIsHeardAndDoesNotClip) {
  ClipLoader loader;
  for (const ShippedClip& shipped : kShipped) {
    SCOPED_TRACE(shipped.name);
    const auto file =
        std::filesystem::path(paths::assetsDir()) / *ClipLoader::relativePath(shipped.name);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const ClipRef clip = loader.load(shipped.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->seconds(), shipped.minSeconds);
    EXPECT_LE(clip->seconds(), shipped.maxSeconds);

    // Heard: at least -40 dBFS on average over the clip.
    EXPECT_GT(rmsOf(clip->samples, 0, clip->samples.size()), 0.01);
    // Never near full scale: peaks stay below -0.5 dBFS.
    const auto [low, high] = std::minmax_element(clip->samples.begin(), clip->samples.end());
    const int peak = std::max(-int(*low), int(*high));
    EXPECT_LT(peak, 30900) << "peak " << 20.0 * std::log10(peak / 32768.0) << " dBFS";
  }
}

// The title music loops on the device buffer itself, so its last frame must
// lead into its first as smoothly as any frame leads into the next.
TEST(ShippedClips, TheIslandLoopJoinsItsStart) {
  ClipLoader loader;
  const ClipRef clip = loader.load("sfx/Focus on This");
  ASSERT_NE(clip, nullptr);
  const auto channels = static_cast<std::size_t>(clip->channels);
  const std::size_t frames = clip->frames();
  ASSERT_GT(frames, 1000u);
  for (std::size_t c = 0; c < channels; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    auto at = [&](std::size_t frame) { return int(clip->samples[frame * channels + c]); };
    std::vector<int> steps;
    steps.reserve(frames);
    for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
    const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), p99, steps.end());
    EXPECT_LE(std::abs(at(0) - at(frames - 1)), *p99);
  }
  // Half a second on either side of the join holds the level of the whole:
  // the music neither fades out towards its end nor swells in from its start.
  const std::size_t window = static_cast<std::size_t>(clip->sampleRate / 2) * channels;
  const double whole = rmsOf(clip->samples, 0, clip->samples.size());
  const double end = rmsOf(clip->samples, clip->samples.size() - window, window);
  const double start = rmsOf(clip->samples, 0, window);
  EXPECT_NEAR(20.0 * std::log10(end / whole), 0.0, 6.0);
  EXPECT_NEAR(20.0 * std::log10(start / whole), 0.0, 6.0);
}

}  // namespace
}  // namespace castaway::audio
