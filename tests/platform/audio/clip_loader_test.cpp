/*
 * Checks the way from a clip's name to its samples: the name becomes a relative path, the loader
 * decodes the file under its assets folder, and the cache remembers the answer. Each fixture test
 * writes its own sound files into a scratch folder and captures the log, since a clip that fails
 * shows itself only as a null result and a warning. The path rules are tested separately, without
 * any files.
 */
#include "platform/audio/clip_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/clip_cache.h"
#include "support/log_capture.h"
#include "test_clips.h"

namespace castaway::audio {
namespace {

using testing::ScratchAssets;
using testing::writeTone;

class ClipLoaderTest : public ::testing::Test {
 protected:
  void writeBytes(const std::string& relative, std::string_view bytes) {
    std::filesystem::create_directories((assets.path() / relative).parent_path());
    std::ofstream(assets.path() / relative, std::ios::binary) << bytes;
  }

  // The loader is built from the folder's path, so assets must stay declared before it.
  ScratchAssets assets;
  ClipLoader loader{assets.dir()};
  castaway::testing::LogCapture log;
};

TEST_F(ClipLoaderTest, LoadsAClipByNameFromItsOggFile) {
  ASSERT_TRUE(writeTone(assets.path() / "sfx/tone.ogg", 0.5, 2));
  const ClipRef clip = loader.load("sfx/tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "sfx/tone");
  EXPECT_EQ(clip->channels, 2);
  // This is the default rate of writeTone, so half a second is 11025 frames.
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->seconds(), 0.5, 1e-3);
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(ClipLoaderTest, NamesWithSpacesAreFiles) {
  ASSERT_TRUE(writeTone(assets.path() / "sfx/Calm Tune.ogg", 0.2, 1));
  EXPECT_NE(loader.load("sfx/Calm Tune"), nullptr);
}

// Every way a clip can fail gives no clip and one warning naming it, however
// often it is asked for (music is loaded again at every start).
TEST_F(ClipLoaderTest, AFailingClipIsSilenceAndLoggedOnce) {
  writeBytes("sfx/broken.ogg", "OggS but not really a sound file at all");
  writeBytes("sfx/empty.ogg", "");
  // A file with no frames at all must fail like a broken one. The surround file below holds valid
  // 16-bit WAV data under an .ogg name, with three channels.
  ASSERT_TRUE(writeTone(assets.path() / "sfx/silent.ogg", 0.0, 1));
  ASSERT_TRUE(
      writeTone(assets.path() / "sfx/surround.ogg", 0.1, 3, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
  for (const char* name :
       {"sfx/missing", "sfx/broken", "sfx/empty", "sfx/silent", "sfx/surround"}) {
    SCOPED_TRACE(name);
    // Clearing for each name makes the count below cover just its two loads: the first warns and
    // the second must stay quiet.
    log.clear();
    EXPECT_EQ(loader.load(name), nullptr);
    EXPECT_EQ(loader.load(name), nullptr);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find(std::string("\"") + name + "\""), std::string::npos)
        << log.warnings()[0];
    EXPECT_NE(log.warnings()[0].find("plays as silence"), std::string::npos);
  }
}

TEST(ClipLoaderPaths, NamesThatCouldLeaveTheAssetsFolderAreRefused) {
  struct Case {
    const char* name;
    const char* path;  // null: refused
  };
  // Accepted names gain ".ogg" and are otherwise unchanged, spaces included. Empty names, absolute
  // paths, empty, "." or ".." parts, backslashes and control characters are refused, even where
  // the path would stay inside, as with "sfx/./btn".
  const Case cases[] = {
      {"sfx/btn", "sfx/btn.ogg"},
      {"sfx/Focus on This", "sfx/Focus on This.ogg"},
      {"btn", "btn.ogg"},
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"../secret", nullptr},
      {"sfx/../../secret", nullptr},
      {"sfx/./btn", nullptr},
      {"sfx//btn", nullptr},
      {"sfx/", nullptr},
      {"sfx\\btn", nullptr},
      {"sfx/b\ntn", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = ClipLoader::relativePath(c.name);
    if (c.path == nullptr) {
      EXPECT_FALSE(path.has_value());
    } else {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, c.path);
    }
  }
}

TEST_F(ClipLoaderTest, CacheLoadsOnceAndKeepsMissingNamesToo) {
  ASSERT_TRUE(writeTone(assets.path() / "sfx/tone.ogg", 0.2, 1));
  ClipCache cache;
  const ClipRef first = cache.get("sfx/tone", loader);
  ASSERT_NE(first, nullptr);
  // Served from memory from now on, even with the file gone.
  std::filesystem::remove(assets.path() / "sfx/tone.ogg");
  // Comparing the pointers shows that the very same clip comes back, not an equal copy decoded
  // again.
  EXPECT_EQ(cache.get("sfx/tone", loader), first);

  // A name that found nothing stays "no clip" until the cache is cleared.
  EXPECT_EQ(cache.get("sfx/later", loader), nullptr);
  EXPECT_TRUE(cache.contains("sfx/later"));
  ASSERT_TRUE(writeTone(assets.path() / "sfx/later.ogg", 0.2, 1));
  EXPECT_EQ(cache.get("sfx/later", loader), nullptr);
  // The missing name takes an entry just as the tone does, which makes two.
  EXPECT_EQ(cache.size(), 2u);

  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  // Clearing forgets both answers, so each name is looked up on disk again and the results swap:
  // the later file now exists, while the tone's was removed.
  EXPECT_NE(cache.get("sfx/later", loader), nullptr);
  EXPECT_EQ(cache.get("sfx/tone", loader), nullptr);
}

}  // namespace
}  // namespace castaway::audio
