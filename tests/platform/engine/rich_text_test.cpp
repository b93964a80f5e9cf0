/*
 * Checks how colour markup in a string turns into a list of text runs, each a piece of text with
 * its colour. A table drives most of it: one parameterised test parses each row with the same base
 * colour and compares the whole list, so where runs split or merge counts as much as their
 * colours. Separate tests cover stripping the markup and reading hex colours.
 */
#include "platform/engine/rich_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/color.h"

namespace castaway::engine {
namespace {

// In hex this is #0a141e, the colour used by the merging case, so the two must change together.
constexpr Color kBase{10, 20, 30, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGold{0xFB, 0xE6, 0x37, 0xFF};
constexpr Color kGreen{0, 0x7f, 0, 255};

struct RichCase {
  const char* name;
  const char* marked;
  std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoColouredRuns) {
  const RichCase& c = GetParam();
  EXPECT_EQ(parseRichText(c.marked, kBase), c.runs) << c.marked;
}

// Markup that cannot be read stays in the text as written, in the surrounding colour.
const RichCase kCases[] = {
    {"plain", "hello", {{"hello", kBase}}},
    {"empty", "", {}},
    {"one colour", "a<color=#ff0000>red</color>b", {{"a", kBase}, {"red", kRed}, {"b", kBase}}},
    {"eight digits", "<color=#FBE637FF>gold</color>", {{"gold", kGold}}},
    {"alpha kept", "<color=#ff000080>x</color>", {{"x", Color{255, 0, 0, 0x80}}}},
    {"nested",
     "<color=#ff0000>r<color=#007f00>g</color>r</color>",
     {{"r", kRed}, {"g", kGreen}, {"r", kRed}}},
    {"unclosed runs to the end", "a<color=#ff0000>rest", {{"a", kBase}, {"rest", kRed}}},
    {"unknown tag verbatim", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
    {"bad colour verbatim", "<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>", kBase}}},
    {"named colour verbatim", "<color=red>x", {{"<color=red>x", kBase}}},
    {"stray close verbatim", "a</color>b", {{"a</color>b", kBase}}},
    {"tag never closed by >", "a<color=#ff0000", {{"a<color=#ff0000", kBase}}},
    {"lone angle brackets", "1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
    {"line break kept", "<color=#ff0000>a\nb</color>", {{"a\nb", kRed}}},
    {"same colour merged", "<color=#0a141e>x</color>y", {{"xy", kBase}}},
    {"empty coloured run dropped", "a<color=#ff0000></color>b", {{"ab", kBase}}},
    {"CJK inside", "得到<color=#ff0000>发烧</color>", {{"得到", kBase}, {"发烧", kRed}}},
};

// GoogleTest refuses spaces and punctuation in these names, so "one colour" becomes one_colour;
// names that differ only in replaced characters would clash.
INSTANTIATE_TEST_SUITE_P(Markup, RichTextTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST(RichText, PlainTextDropsOnlyMarkup) {
  EXPECT_EQ(plainText("<color=#aa0000>12.5</color>/60 <i>"), "12.5/60 <i>");
}

// The optional last pair is the alpha: 10 in hex gives 16, and without it the alpha is 255.
TEST(HexColor, AcceptsOnlyTheTwoForms) {
  EXPECT_EQ(parseHexColor("#FF8000"), (Color{255, 128, 0, 255}));
  EXPECT_EQ(parseHexColor("#ff800010"), (Color{255, 128, 0, 16}));
  for (const char* bad : {"FF8000", "#FF800", "#FF80001", "#GG8000", "", "#"}) {
    EXPECT_FALSE(parseHexColor(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace castaway::engine
