/*
 * Checks how Localization turns CSV text into a table, picks a language, looks up texts and fills
 * placeholders. A typical test puts kHeader in front of a few rows, loads them with loadText, may
 * choose a language, and compares what get or format returns. Where warnings are counted, a
 * LogCapture is declared before the Localization, so it hears the first load too. The final test
 * goes through tr, which reads the table of the game that FreshGame installs.
 */
#include "platform/loc/localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

constexpr std::string_view kHeader = "key,English,Chinese,Chinese (Traditional),Japanese\n";

// Captures the log's warnings for one test and restores the log when it ends.
class LogCapture {
 public:
  LogCapture() : previousLevel_(log::level()) {
    log::setLevel(log::Level::warning);
    log::setStderr(false);
    // The sink keeps a pointer to this object, so the object must stay where it is. Each line
    // arrives as a view and is stored as a string of its own.
    log::setSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::warning) warnings_.emplace_back(line);
    });
  }
  ~LogCapture() {
    // The sink goes before warnings_ is destroyed; otherwise a later log line would be written
    // into a dead vector.
    log::setSink(nullptr);
    log::setStderr(true);
    log::setLevel(previousLevel_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& warnings() const { return warnings_; }
  // Counts lines, not occurrences: a warning that holds the part twice still adds one.
  std::size_t countContaining(std::string_view part) const {
    std::size_t n = 0;
    for (const std::string& line : warnings_) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  log::Level previousLevel_;
  std::vector<std::string> warnings_;
};

// One way of writing a row, and the text that must come out of it.
struct FieldCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string csv;
  std::string_view language;
  std::string_view key;
  std::string expected;
};

std::string withHeader(std::string_view rows) {
  return std::string(kHeader) + std::string(rows);
}

class LoaderReadsField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(LoaderReadsField, AsWritten) {
  const FieldCase& c = GetParam();
  Localization loc;
  std::string why;
  ASSERT_TRUE(loc.loadText(c.csv, &why)) << why;
  ASSERT_TRUE(loc.setLanguage(c.language));
  EXPECT_EQ(loc.get(c.key), c.expected);
}

// In "DoubledQuotes" each pair of quotes inside the quoted cell gives one quote, and the last
// single one closes the cell. A CRLF inside quotes comes out as a plain line feed. The fallback
// cases cover a cell that is absent, empty or an empty pair of quotes. "ColumnsFoundByHeaderName"
// has Chinese last, so reading by fixed position would give another text.
INSTANTIATE_TEST_SUITE_P(
    Csv, LoaderReadsField,
    ::testing::Values(
        FieldCase{"PlainColumns", withHeader("hi,Hello,你好,妳好,こんにちは\n"), "Japanese", "hi",
                  "こんにちは"},
        FieldCase{"TraditionalColumn", withHeader("hi,Hello,你好,妳好,こんにちは\n"),
                  "Chinese (Traditional)", "hi", "妳好"},
        FieldCase{"QuotedComma", withHeader("a,\"Bread, salt\",x,x,x\n"), "English", "a",
                  "Bread, salt"},
        FieldCase{"DoubledQuotes", withHeader("a,\"He said \"\"run\"\"\",x,x,x\n"), "English", "a",
                  "He said \"run\""},
        FieldCase{"EscapedLineBreak", withHeader("a,one\\ntwo,x,x,x\n"), "English", "a",
                  "one\ntwo"},
        FieldCase{"QuotedRealLineBreakWithCrlf", withHeader("a,\"one\r\ntwo\",x,x,x\r\n"),
                  "English", "a", "one\ntwo"},
        FieldCase{"ByteOrderMark", "\xEF\xBB\xBF" + withHeader("a,Hello,x,x,x\n"), "English", "a",
                  "Hello"},
        FieldCase{"CrlfLeavesNoCarriageReturn",
                  "key,English,Chinese,Chinese (Traditional),Japanese\r\na,x,x,x,End\r\nb,y,y,y,"
                  "y\r\n",
                  "Japanese", "a", "End"},
        FieldCase{"LastRowWithoutLineBreak", withHeader("a,x,x,x,Last"), "Japanese", "a", "Last"},
        FieldCase{"ShortRowFallsBackToEnglish", withHeader("a,Only English\n"), "Japanese", "a",
                  "Only English"},
        FieldCase{"EmptyCellFallsBackToEnglish", withHeader("a,English text,,x,\n"), "Chinese", "a",
                  "English text"},
        FieldCase{"EmptyQuotedCellFallsBackToEnglish", withHeader("a,Eng,\"\",x,x\n"), "Chinese",
                  "a", "Eng"},
        FieldCase{"BlankLinesAndCommentRowsSkipped",
                  withHeader("\n# a note for translators\n\na,Kept,x,x,x\n\n"), "English", "a",
                  "Kept"},
        FieldCase{
            "ColumnsFoundByHeaderName",
            "key,Japanese,English,Chinese (Traditional),Chinese\na,日本語,English,繁體,简体\n",
            "Chinese", "a", "简体"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST(LocalizationLoad, RefusesBrokenTextAndKeepsTheLoadedTable) {
  LogCapture capture;
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("a,Kept,x,x,x\n")));
  const struct {
    const char* name;
    std::string csv;
    const char* reason;  // part of the message
  } cases[] = {
      {"empty", "", "header"},
      {"no header", "a,Hello,x,x,x\n", "header"},
      {"no language column", "key,French\na,Bonjour\n", "languages"},
      {"open quote", withHeader("b,ok,x,x,x\nc,\"never closed,x,x,x\n"), "line 3"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so a message left by an earlier case cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(loc.loadText(c.csv, &why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(loc.get("a"), "Kept") << c.name;
  }
}

TEST(LocalizationLoad, MissingFileIsRefusedWithItsPath) {
  Localization loc;
  std::string why;
  EXPECT_FALSE(loc.loadFile("/nonexistent/terms.csv", &why));
  EXPECT_NE(why.find("/nonexistent/terms.csv"), std::string::npos);
  EXPECT_FALSE(loc.loaded());
}

TEST(LocalizationLoad, RepeatedKeyIsReportedAndTheLaterRowUsed) {
  LogCapture capture;
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("a,First,x,x,x\nb,x,x,x,x\na,Second,x,x,x\n")));
  EXPECT_EQ(loc.get("a"), "Second");
  EXPECT_EQ(capture.countContaining("\"a\" on line 4 repeats line 2"), 1u);
}

TEST(LocalizationLanguage, SwitchesByTheFourNamesAndRefusesOthers) {
  LogCapture capture;
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("k,en,zh,tw,ja\n")));
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"Chinese", "zh"}, {"Chinese (Traditional)", "tw"}, {"Japanese", "ja"}, {"English", "en"}};
  for (const auto& [name, text] : expected) {
    EXPECT_TRUE(loc.setLanguage(name)) << name;
    EXPECT_EQ(loc.language(), name);
    EXPECT_EQ(loc.get("k"), text) << name;
  }
  // A language other than English, so that a refusal which fell back to English would show.
  ASSERT_TRUE(loc.setLanguage("Japanese"));
  // Names must match exactly: a different case, missing brackets and an empty name are all
  // refused, with one warning each.
  for (const std::string_view unknown : {"French", "english", "Chinese Traditional", ""}) {
    EXPECT_FALSE(loc.setLanguage(unknown)) << unknown;
    EXPECT_EQ(loc.language(), "Japanese");
    EXPECT_EQ(loc.get("k"), "ja");
  }
  EXPECT_EQ(capture.countContaining("Unknown language"), 4u);
}

TEST(LocalizationLookup, HasTellsWhichLanguagesHoldAText) {
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("k,en,,tw\n")));
  EXPECT_TRUE(loc.has("k", "English"));
  // Unlike get, has does not fall back to English: the empty Chinese cell and the absent Japanese
  // one both count as no text.
  EXPECT_FALSE(loc.has("k", "Chinese"));
  EXPECT_TRUE(loc.has("k", "Chinese (Traditional)"));
  EXPECT_FALSE(loc.has("k", "Japanese"));
  EXPECT_FALSE(loc.has("k", "Klingon"));
  EXPECT_FALSE(loc.has("other", "English"));
}

TEST(LocalizationLookup, MissingKeyReturnsItselfAndWarnsOncePerKey) {
  LogCapture capture;
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("known,Known,x,x,x\nblank,,,,\n")));
  // Six lookups of the same key, through both get and format, must add up to a single warning.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loc.get("tip_nowhere"), "tip_nowhere");
    EXPECT_EQ(loc.format("tip_nowhere", {"x"}), "tip_nowhere");
  }
  // A key whose row holds no text at all counts as missing too.
  EXPECT_EQ(loc.get("blank"), "blank");
  EXPECT_EQ(loc.get("blank"), "blank");
  EXPECT_EQ(loc.get("known"), "Known");
  EXPECT_EQ(capture.countContaining("\"tip_nowhere\""), 1u);
  EXPECT_EQ(capture.countContaining("\"blank\""), 1u);
  // One for each missing key; neither the load nor the lookup of "known" adds any.
  EXPECT_EQ(capture.warnings().size(), 2u);
}

TEST(LocalizationLookup, MissingKeyIsWarnedAboutAgainAfterAReload) {
  LogCapture capture;
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("a,A,x,x,x\n")));
  (void)loc.get("gone");
  ASSERT_TRUE(loc.loadText(withHeader("a,A,x,x,x\n")));
  (void)loc.get("gone");
  (void)loc.get("gone");
  // Loading forgets which keys were warned about: one warning before the reload and one after it,
  // though the key is asked for twice there.
  EXPECT_EQ(capture.countContaining("\"gone\""), 2u);
}

TEST(LocalizationLookup, TextsHandedOutSurviveAReload) {
  LogCapture capture;
  Localization loc;
  ASSERT_TRUE(loc.loadText(withHeader("a,Before,x,x,x\n")));
  // Held by reference on purpose, since a copy would outlive any reload and prove nothing.
  const std::string& text = loc.get("a");
  const std::string& missing = loc.get("nothing");
  ASSERT_TRUE(loc.loadText(withHeader("a,After,x,x,x\n")));
  (void)loc.get("nothing");
  EXPECT_EQ(text, "Before");  // still the old table's text, not freed memory
  EXPECT_EQ(missing, "nothing");
  EXPECT_EQ(loc.get("a"), "After");
}

// Placeholders are filled in one pass over the text. A number may have several digits, so {10}
// takes the eleventh argument, "ten". A number without an argument, as {1} with a single argument,
// stays as written, and so do braces that hold no plain number.
TEST(LocalizationFill, ReplacesNumberedPlaceholders) {
  const struct {
    std::string_view text;
    std::initializer_list<std::string_view> args;
    std::string_view expected;
  } cases[] = {
      {"Sold {0} for {1} coins.", {"Food", "30"}, "Sold Food for 30 coins."},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0}{0}", {"x"}, "xx"},
      {"Missing {1} stays", {"only zero"}, "Missing {1} stays"},
      {"No args {0}", {}, "No args {0}"},
      {"Not placeholders: {} {x} { 0} {", {"a"}, "Not placeholders: {} {x} { 0} {"},
      {"{0}", {"{1}"}, "{1}"},  // an argument is never filled in turn
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"<color=#ff0000>{0}</color>", {"SSR"}, "<color=#ff0000>SSR</color>"},
      {"金币：{0}", {"12"}, "金币：12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Localization::fill(c.text, c.args), c.expected) << c.text;
  }
}

TEST(LocalizationFill, FormatFillsTheTextOfTheCurrentLanguage) {
  Localization loc;
  // The wide comma in the Chinese cell is no separator, so the cell stays whole and the Japanese
  // text is still the fifth.
  ASSERT_TRUE(loc.loadText(withHeader("soldout,Sold {0} for {1},卖出{0}，得{1},x,{0}を{1}で\n")));
  ASSERT_TRUE(loc.setLanguage("Japanese"));
  EXPECT_EQ(loc.format("soldout", {"水", "30"}), "水を30で");
  ASSERT_TRUE(loc.setLanguage("Chinese"));
  EXPECT_EQ(loc.format("soldout", {"水", "30"}), "卖出水，得30");
}

TEST(Translate, LooksUpTheCurrentGamesTable) {
  // Must come before tr, which takes no table and finds it through the current game.
  testing::FreshGame fresh;
  Localization& loc = fresh.context().localization();
  ASSERT_TRUE(loc.loadText(withHeader("freemoney,You found {0} coins.,x,x,x\n")));
  EXPECT_EQ(tr("freemoney"), "You found {0} coins.");
  EXPECT_EQ(tr("freemoney", {"80"}), "You found 80 coins.");
}

}  // namespace
}  // namespace castaway
