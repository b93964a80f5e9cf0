/*
 * Checks line wrapping against a made-up character width, so that the expected breaks can be
 * worked out by hand. The table of texts runs through wrapPlain, which joins the runs of a line
 * back into one string; the separate tests look at what that joining hides, the colours of the
 * runs and the width of a line. The last test covers the UTF-8 decoder with which the measure
 * itself steps through a text.
 */
#include "platform/engine/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/utf8.h"

namespace castaway::engine {
namespace {

// Every Latin character is 10 units wide, every CJK character 20, so widths
// are easy to reason about.
float measure(std::string_view text) {
  float w = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    // Stepping by the decoded length counts a character of several bytes once.
    const Utf8Char c = decodeUtf8(text, i);
    w += isCjk(c.code) ? 20.0f : 10.0f;
    i += c.length;
  }
  return w;
}

// A width of 0 means no limit, and an empty text gives no lines at all rather than one empty line.
std::vector<std::string> wrapPlain(std::string_view text, float width) {
  const std::vector<TextRun> runs = {{std::string(text), Color::white()}};
  std::vector<std::string> out;
  for (const TextLine& line : wrapText(runs, width, measure)) {
    std::string s;
    for (const TextRun& run : line.runs) s += run.text;
    out.push_back(s);
  }
  return out;
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<std::string> lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksWhereTheScriptAllows) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrapPlain(c.text, c.width), c.lines) << c.text;
}

// In "latin at spaces", "draw a card" would be 110 wide against a limit of 100, so the break falls
// after "draw a". In "cjk closing mark stays", three characters fill the 60 exactly, but the full
// stop may not start a line, so the character before it moves down too.
const WrapCase kCases[] = {
    {"fits on one line", "draw a card", 200, {"draw a card"}},
    {"latin at spaces", "draw a card now", 100, {"draw a", "card now"}},
    {"exact fit", "abcde fghij", 50, {"abcde", "fghij"}},
    {"spaces dropped at the break", "aaa    bbb", 50, {"aaa", "bbb"}},
    {"no limit", "a long line of text", 0, {"a long line of text"}},
    {"newline always breaks", "one\ntwo", 0, {"one", "two"}},
    {"empty line kept", "a\n\nb", 100, {"a", "", "b"}},
    {"trailing newline", "a\n", 100, {"a", ""}},
    {"leading spaces after newline kept", "a\n  b", 100, {"a", "  b"}},
    {"cjk between characters", "你得到了一张卡", 60, {"你得到", "了一张", "卡"}},
    {"cjk closing mark stays", "得到了。好", 60, {"得到", "了。好"}},
    {"japanese small kana stays", "カードゲット", 60, {"カード", "ゲット"}},
    {"opening bracket stays with next", "得到（卡）", 60, {"得到", "（卡）"}},
    {"mixed latin and cjk", "得到SSR卡片", 80, {"得到SSR", "卡片"}},
    {"mixed cjk and latin words", "SSR card 卡片", 100, {"SSR card", "卡片"}},
    {"long word cut between characters", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
    {"long word after a short one", "ab abcdefgh", 50, {"ab", "abcde", "fgh"}},
    {"empty", "", 100, {}},
};

INSTANTIATE_TEST_SUITE_P(Lines, WrapTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  // GoogleTest allows only letters, digits and underscores in these names, and the case names hold
  // spaces.
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST(Wrap, ColourChangeInsideAWordIsNoBreak) {
  const Color red{255, 0, 0, 255};
  const std::vector<TextRun> runs = {
      {"xx ab", Color::white()}, {"cd", red}, {"ef", Color::white()}};
  // The word "abcdef" spans three runs and is exactly 60 wide, so it moves to the second line
  // whole.
  const auto lines = wrapText(runs, 60, measure);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[1].runs.size(), 3u);
  EXPECT_EQ(lines[1].runs[0].text, "ab");
  EXPECT_EQ(lines[1].runs[1].text, "cd");
  EXPECT_EQ(lines[1].runs[1].color, red);
  EXPECT_EQ(lines[1].width, 60.0f);
}

TEST(Wrap, WidthLeavesOutTrailingSpaces) {
  const std::vector<TextRun> runs = {{"abc def", Color::white()}};
  const auto lines = wrapText(runs, 50, measure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].width, 30.0f);
}

TEST(Utf8, MalformedBytesStillAdvance) {
  // The literal is split because the b would otherwise be read as another hex digit of \xBD.
  const std::string bad =
      "a\xE4\xBD"
      "b\xFF";
  std::size_t count = 0;
  for (std::size_t i = 0; i < bad.size(); i += decodeUtf8(bad, i).length) ++count;
  // The sequence begun by E4 is cut short by the b, so each of the five bytes is a step of its
  // own.
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(decodeUtf8("\xC0\x80", 0).code, 0xFFFDu);  // overlong NUL
  EXPECT_EQ(utf8Length("得到"), 2u);
}

}  // namespace
}  // namespace castaway::engine
