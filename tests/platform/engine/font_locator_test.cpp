/*
 * Checks how the system font is found, remembered in a memo file and told apart from other files.
 * Each memo test first asks for the font without a memo, then compares later answers with that
 * one. A copy of the font in a temporary folder shows whether an answer came from the memo or from
 * a new lookup.
 */
#include "platform/engine/font_locator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

// Gives the first line without its line end, and an empty string when the file is missing.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  std::getline(in, text);
  return text;
}

// The system font is looked up by fontconfig once and remembered; a memo
// that no longer names a font file is never trusted.
class FontMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no setting and no memo this is a fresh lookup, the answer the tests measure against. A
    // skip here keeps the test body from running.
    system = findFontFile("");
    if (system.empty()) GTEST_SKIP() << "no system font (fonts-wqy-microhei) to find";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A font at another place, to tell a remembered answer from a fresh one.
    fs::copy_file(system, dir / "copy.ttc");
  }
  void TearDown() override { fs::remove_all(dir); }

  void writeMemo(const std::string& text) { std::ofstream(memo, std::ios::binary) << text; }

  // The process id keeps test runs at the same time apart. The folder must be declared before the
  // memo path built from it.
  fs::path dir = fs::temp_directory_path() / ("castaway-font-" + std::to_string(::getpid()));
  std::string memo = (dir / "font-path").string();
  std::string system;
};

TEST_F(FontMemoTest, TheFirstAnswerIsRememberedAndUsedAfterwards) {
  EXPECT_EQ(findFontFile("", memo), system);
  EXPECT_EQ(readFile(memo), system);
  // The memo now names the copy, which a fresh lookup would not return, so getting it back proves
  // the memo was read. Its line end must not become part of the path.
  writeMemo((dir / "copy.ttc").string() + "\n");
  EXPECT_EQ(findFontFile("", memo), (dir / "copy.ttc").string());
  // The fontPath setting still comes first.
  EXPECT_EQ(findFontFile(system, memo), system);
}

TEST_F(FontMemoTest, AMemoThatNamesNoFontIsAskedAgainAndRewritten) {
  std::ofstream(dir / "notes.txt") << "not a font at all";
  struct Case {
    const char* name;
    std::string memoText;
  };
  const Case cases[] = {
      {"a removed font", (dir / "gone.ttc").string()},
      {"a file that is no font", (dir / "notes.txt").string()},
      {"an empty memo", ""},
      {"a folder", dir.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeMemo(c.memoText);
    EXPECT_EQ(findFontFile("", memo), system);
    EXPECT_EQ(readFile(memo), system);
  }
}

TEST(FontFiles, TellFontsFromOtherFiles) {
  const fs::path dir =
      fs::temp_directory_path() / ("castaway-fonthead-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The first head holds zero bytes, so its length is given; without it the string would end at
  // once. "tt" is shorter than the four bytes that mark a font.
  const struct {
    std::string head;
    bool font;
  } cases[] = {{std::string("\0\1\0\0rest", 8), true},
               {"OTTOrest", true},
               {"ttcfrest", true},
               {"truerest", true},
               {"PNG\x0d", false},
               {"tt", false}};
  for (const auto& c : cases) {
    std::ofstream(dir / "f", std::ios::binary | std::ios::trunc) << c.head;
    EXPECT_EQ(looksLikeFontFile((dir / "f").string()), c.font) << c.head;
  }
  EXPECT_FALSE(looksLikeFontFile((dir / "missing").string()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace castaway::engine
