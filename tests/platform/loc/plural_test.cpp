// Counted texts: each language's plural rule over a table of counts, and the
// lookup of a counted key's form rows, with the fallbacks an older or
// incomplete table needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/loc/localization.h"
#include "platform/loc/plural_rules.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// English tells one from the rest; the other three languages write every
// count alike.
TEST(PluralRules, EachLanguageSortsCountsIntoItsForms) {
  const std::int64_t counts[] = {0, 1, 2, 3, 5, 11, 21, 101, 111, 1000001, -1, -2, kMost, kLeast};
  for (const std::int64_t n : counts) {
    SCOPED_TRACE(n);
    const bool one = n == 1 || n == -1;
    EXPECT_EQ(pluralForm("English", n), one ? PluralForm::one : PluralForm::other);
    for (const std::string_view language : {"Chinese", "Chinese (Traditional)", "Japanese"}) {
      EXPECT_EQ(pluralForm(language, n), PluralForm::other) << language;
    }
    EXPECT_EQ(pluralForm("Klingon", n), PluralForm::other) << "an unknown language";
  }
}

TEST(PluralRules, EveryLanguageListsItsFormsWithTheGeneralOneLast) {
  for (const std::string_view language : Localization::kLanguages) {
    SCOPED_TRACE(language);
    const auto forms = pluralForms(language);
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.back(), PluralForm::other);
    // Every form a rule gives is one the language lists.
    for (const std::int64_t n : {0, 1, 2, 5, 11, 21}) {
      const PluralForm form = pluralForm(language, n);
      EXPECT_NE(std::find(forms.begin(), forms.end(), form), forms.end()) << n;
    }
  }
  EXPECT_EQ(pluralForms("English").size(), 2u);
  EXPECT_EQ(pluralForms("Japanese").size(), 1u);
}

TEST(PluralRules, FormNamesReadBack) {
  for (const PluralForm form : {PluralForm::zero, PluralForm::one, PluralForm::two, PluralForm::few,
                                PluralForm::many, PluralForm::other}) {
    EXPECT_EQ(pluralFormNamed(pluralFormName(form)), form);
  }
  EXPECT_EQ(pluralFormName(PluralForm::one), "one");
  EXPECT_FALSE(pluralFormNamed("One"));
  EXPECT_FALSE(pluralFormNamed(""));
  EXPECT_EQ(Localization::formKey("days2", PluralForm::one), "days2#one");
}

// A table as the shipped one writes a counted text: the general form in the
// plain row, English's "one" in a form row whose other columns are empty; a
// form row for Japanese, which has no such form, is never read.
constexpr std::string_view kTable =
    "key,English,Chinese,Chinese (Traditional),Japanese\n"
    "days,{0} days,{0}天,{0}天,{0}日\n"
    "days#one,{0} day,,,{0}日だけ\n"
    "coins,{0} coins,{0}金币,,{0}コイン\n"
    "plain,Plain,平,,\n";

class CountedTexts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(table.loadText(kTable)); }
  std::string days(std::string_view language, std::int64_t n) {
    EXPECT_TRUE(table.setLanguage(language));
    return table.formatPlural("days", n, {std::to_string(n)});
  }
  Localization table;
};

TEST_F(CountedTexts, ACountPicksTheRowOfItsFormInEachLanguage) {
  const struct {
    std::int64_t count;
    const char* english;
  } cases[] = {{0, "0 days"},   {1, "1 day"},    {2, "2 days"},     {5, "5 days"},
               {11, "11 days"}, {21, "21 days"}, {101, "101 days"}, {-1, "-1 day"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string n = std::to_string(c.count);
    EXPECT_EQ(days("English", c.count), c.english);
    EXPECT_EQ(days("Chinese", c.count), n + "天");
    EXPECT_EQ(days("Chinese (Traditional)", c.count), n + "天");
    EXPECT_EQ(days("Japanese", c.count), n + "日") << "Japanese has no form \"one\"";
  }
}

TEST_F(CountedTexts, AKeyWithoutFormRowsReadsAsItsPlainTextForEveryCount) {
  for (const std::int64_t n : {0, 1, 2}) {
    ASSERT_TRUE(table.setLanguage("English"));
    EXPECT_EQ(table.plural("coins", n), "{0} coins") << n;
    EXPECT_EQ(table.plural("plain", n), "Plain");
    ASSERT_TRUE(table.setLanguage("Chinese (Traditional)"));
    EXPECT_EQ(table.plural("coins", n), "{0} coins")
        << "the plain row's English, as get() falls back";
    ASSERT_TRUE(table.setLanguage("Chinese"));
    EXPECT_EQ(table.plural("plain", n), "平");
  }
}

TEST_F(CountedTexts, AMissingKeyIsItselfAndAFormRowNeedsAKnownForm) {
  testing::LogCapture log;
  ASSERT_TRUE(table.setLanguage("English"));
  EXPECT_EQ(table.plural("nothing", 1), "nothing");
  EXPECT_EQ(log.countHolding("Missing text for term key \"nothing\""), 1);

  Localization other;
  ASSERT_TRUE(
      other.loadText("key,English,Chinese,Chinese (Traditional),Japanese\n"
                     "days,days,天,天,日\n"
                     "days#single,day,,,\n"));
  EXPECT_EQ(log.countHolding("\"days#single\" on line 3 names no plural form"), 1);
  ASSERT_TRUE(other.setLanguage("English"));
  EXPECT_EQ(other.plural("days", 1), "days") << "a row of no form is never read";
}

}  // namespace
}  // namespace castaway
