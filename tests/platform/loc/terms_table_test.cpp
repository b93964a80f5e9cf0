// Holds the shipped texts (assets/loc/terms.csv) to the keys the game asks
// for: every key in all four languages, no repeated rows, the same
// placeholders in every language, and no key used in the sources without a
// text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/log.h"
#include "platform/loc/csv.h"
#include "platform/loc/localization.h"
#include "platform/loc/plural_rules.h"
#include "platform/loc/term_keys.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

// An environment variable that is set but empty counts as unset; the fallback is the source
// directory fixed when the test is built.
std::string assetsDir() {
  const char* fromEnv = std::getenv("CASTAWAY_ASSETS_DIR");
  if (fromEnv != nullptr && *fromEnv != '\0') return fromEnv;
  return std::string(CASTAWAY_SOURCE_DIR) + "/assets";
}

std::string termsPath() {
  return assetsDir() + "/" + std::string(Localization::kTermsFile);
}

// Binary mode keeps the bytes as they are on disk, so the checks for a byte order mark and for
// stray carriage returns see the real file. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The placeholders {n} of a text, as their numbers.
std::set<int> placeholdersOf(std::string_view text) {
  std::set<int> found;
  // Searching on from just after each brace, not after the whole match, lets "{{0}" still yield 0:
  // the first brace has no digits after it, the second does.
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Needs at least one digit and a closing brace, so "{}", "{a}" and an unfinished "{0" are
    // plain text. A placeholder used twice is held once, since only the set of numbers is
    // compared.
    if (end > open + 1 && end < text.size() && text[end] == '}') {
      found.insert(std::stoi(std::string(text.substr(open + 1, end - open - 1))));
    }
  }
  return found;
}

// The key a row belongs to: "days2" for the form row "days2#one".
std::string baseKey(std::string_view key) {
  // Without a '#', find() gives npos and substr() returns the whole key.
  return std::string(key.substr(0, key.find('#')));
}

std::string describe(const std::set<int>& numbers) {
  std::string out = "{";
  for (const int n : numbers) out += (out.size() > 1 ? "," : "") + std::to_string(n);
  return out + "}";
}

// Walks from lead byte to lead byte and checks that the right number of continuation bytes
// follows. For example 天 is E5 A4 A9: E5 shifted right by 4 is 0xE, so the length is 3, and both
// A4 and A9 shifted by 6 give 2.
bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // Length 0 means a continuation byte or an impossible value where a character should start;
    // the second test catches a character cut off by the end of the text and keeps the loop below
    // within bounds.
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += length;
  }
  return true;
}

// The shipped table, read once: both as the game loads it and as raw rows.
class TermsTable : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so what it loads must live in static members.
  static void SetUpTestSuite() {
    text_ = new std::string(readFile(termsPath()));
    table_ = new Localization();
    records_ = new std::vector<csv::Record>();
    std::string why;
    // The second parse runs only if the table loaded, so the reason always belongs to the step
    // that failed.
    loadedOk_ = table_->loadText(*text_, &why) && csv::parse(*text_, *records_, &why);
    // On failure the text gives way to the reason, which SetUp() then prints; no test body reads
    // it as the table's text.
    if (!loadedOk_) *text_ = why;
  }
  static void TearDownTestSuite() {
    delete text_;
    delete table_;
    delete records_;
  }
  // A fatal failure here keeps GoogleTest from running the test body, so the tests use the shared
  // table and rows without checking them again. The language must be set each time because some
  // tests switch it on the shared table.
  void SetUp() override {
    ASSERT_TRUE(loadedOk_) << termsPath() << ": " << *text_;
    ASSERT_TRUE(table_->setLanguage("English"));  // each test starts from the same language
  }

  // The rows that hold texts (no header, no comment rows).
  static std::vector<const csv::Record*> textRows() {
    // The pointers lead into records_, which stays unchanged from loading until the suite is torn
    // down.
    std::vector<const csv::Record*> rows;
    for (std::size_t r = 1; r < records_->size(); ++r) {
      const csv::Record& record = (*records_)[r];
      const std::string& key = record.fields.front();
      // Only a '#' at the very start marks a comment row; a form row such as "days2#one" has it
      // further in and is kept.
      if (!key.empty() && !key.starts_with("#")) rows.push_back(&record);
    }
    return rows;
  }

  static inline std::string* text_ = nullptr;
  static inline Localization* table_ = nullptr;
  static inline std::vector<csv::Record>* records_ = nullptr;
  static inline bool loadedOk_ = false;
};

TEST_F(TermsTable, HeaderNamesTheKeyAndTheFourLanguagesInOrder) {
  const std::vector<std::string> expected = {"key", "English", "Chinese", "Chinese (Traditional)",
                                             "Japanese"};
  EXPECT_EQ(records_->front().fields, expected);
  EXPECT_FALSE(text_->starts_with("\xEF\xBB\xBF")) << "plain UTF-8 without a byte order mark";
}

TEST_F(TermsTable, LoadsWithoutAWarning) {
  std::vector<std::string> warnings;
  log::setStderr(false);
  // The sink holds a reference to the local vector, so it has to be removed before the test
  // returns. Nothing between here and the reset may leave the test early, which is why the load
  // result is kept and checked afterwards.
  log::setSink([&](log::Level level, std::string_view line) {
    if (level >= log::Level::warning) warnings.emplace_back(line);
  });
  // The shared table was loaded before this sink was in place, so the text is loaded once more to
  // hear its warnings.
  Localization fresh;
  const bool ok = fresh.loadText(*text_);
  log::setSink(nullptr);
  log::setStderr(true);
  EXPECT_TRUE(ok);
  for (const std::string& line : warnings) ADD_FAILURE() << line;
}

TEST_F(TermsTable, EveryRowHasExactlyFiveColumns) {
  // An unquoted comma inside a text shifts every later column.
  for (const csv::Record* row : textRows()) {
    EXPECT_EQ(row->fields.size(), 5u) << "line " << row->line << " (" << row->fields.front() << ")";
  }
}

TEST_F(TermsTable, NoKeyIsRepeated) {
  std::map<std::string, std::size_t> firstLine;
  for (const csv::Record* row : textRows()) {
    // emplace() leaves an existing entry alone, so a third copy of a key is still reported against
    // the line of the first.
    const auto [seen, fresh] = firstLine.emplace(row->fields.front(), row->line);
    EXPECT_TRUE(fresh) << "\"" << row->fields.front() << "\" on line " << row->line
                       << " repeats line " << seen->second;
  }
}

TEST_F(TermsTable, EveryKeyOfTheGameHasATextInAllFourLanguages) {
  const std::vector<std::string> keys = terms::allTermKeys();
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    for (const std::string_view language : Localization::kLanguages) {
      // Asks about the language itself: reading the text through get() could return the English
      // one in place of a gap.
      EXPECT_TRUE(table_->has(key, language)) << "\"" << key << "\" has no " << language << " text";
    }
  }
}

TEST_F(TermsTable, EveryKeyOfTheTableIsListedInTermKeys) {
  // The list is the one place that says which texts the game asks for; a
  // form row ("days2#one") belongs to a counted key of it.
  const std::vector<std::string> listed = terms::allTermKeys();
  const std::unordered_set<std::string> known(listed.begin(), listed.end());
  for (const std::string& key : table_->keys()) {
    const std::string base = baseKey(key);
    EXPECT_TRUE(known.contains(base)) << "\"" << key << "\" is in the table but not in term_keys";
    // The base differs from the key only for a form row, and a form row makes sense only for a key
    // that is looked up by count.
    if (base != key) {
      EXPECT_TRUE(terms::isCounted(base)) << "\"" << key << "\": its key is not looked up by count";
    }
  }
}

TEST_F(TermsTable, EveryCountedKeyHasEachFormItsLanguagesWrite) {
  for (const std::string_view key : terms::kCountedKeys) {
    const std::string base(key);
    EXPECT_TRUE(std::find(terms::allTermKeys().begin(), terms::allTermKeys().end(), base) !=
                terms::allTermKeys().end())
        << "\"" << key << "\" is counted but not listed";
    for (const std::string_view language : Localization::kLanguages) {
      for (const PluralForm form : pluralForms(language)) {
        // The general form has no row of its own but sits in the plain one. For "days2", English
        // therefore needs "days2#one" and "days2", while Japanese needs just "days2".
        const std::string row =
            form == PluralForm::other ? base : Localization::formKey(base, form);
        EXPECT_TRUE(table_->has(row, language))
            << "\"" << row << "\" has no " << language << " text";
      }
    }
  }
  // What the player reads, through the lookup.
  ASSERT_TRUE(table_->setLanguage("English"));
  EXPECT_EQ(table_->plural("days2", 1), "day");
  EXPECT_EQ(table_->plural("days2", 0), "days");
  EXPECT_EQ(table_->plural("days2", 21), "days");
  ASSERT_TRUE(table_->setLanguage("Japanese"));
  // Japanese has the general form alone, so a count of 1 must read the same as the plain lookup.
  EXPECT_EQ(table_->plural("days2", 1), table_->get("days2"));
}

TEST_F(TermsTable, PlaceholdersAreWhatTheGameFillsInEveryLanguage) {
  for (const std::string& key : table_->keys()) {
    std::set<int> expected;
    // The numbers must run from 0 without a gap: two arguments expect {0,1}. A form row is held to
    // the count of its base key, as argumentCount() is asked about that.
    for (std::size_t n = 0; n < terms::argumentCount(baseKey(key)); ++n)
      expected.insert(static_cast<int>(n));
    for (const std::string_view language : Localization::kLanguages) {
      // get() answers in the current language, so the language is switched before each lookup.
      ASSERT_TRUE(table_->setLanguage(language));
      const std::set<int> found = placeholdersOf(table_->get(key));
      EXPECT_EQ(found, expected) << "\"" << key << "\" in " << language << " has "
                                 << describe(found) << ", the game fills " << describe(expected);
    }
  }
}

TEST_F(TermsTable, TextsAreCleanUtf8WithBalancedColourMarkup) {
  EXPECT_TRUE(isUtf8(*text_));
  for (const csv::Record* row : textRows()) {
    // Column 0 is the key, so the texts start at 1; the message adds one to count columns as a
    // spreadsheet does.
    for (std::size_t column = 1; column < row->fields.size(); ++column) {
      const std::string& text = row->fields[column];
      const std::string where = "line " + std::to_string(row->line) + " column " +
                                std::to_string(column + 1) + " (" + row->fields.front() + ")";
      // Line breaks are written as \n; a real one would be a pasted mistake.
      EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << where;
      // The two tags are counted separately and compared by number; the "=" in the first pattern
      // keeps it to tags that set a colour.
      std::size_t opened = 0, closed = 0;
      for (std::size_t at = text.find("<color="); at != std::string::npos;
           at = text.find("<color=", at + 1)) {
        ++opened;
      }
      for (std::size_t at = text.find("</color>"); at != std::string::npos;
           at = text.find("</color>", at + 1)) {
        ++closed;
      }
      EXPECT_EQ(opened, closed) << where;
    }
  }
}

// ---- Keys used in the sources ----

struct KeyUse {
  std::string file;
  // Counted from 1, and the line on which the call starts, even if the key stands on a later one.
  std::size_t line;
  std::string key;
};

// A copy of C++ source with comments and the insides of string and character
// literals blanked, offsets and line breaks kept, so that a call pattern is
// only found in code.
std::string codeOnly(std::string_view src) {
  // Characters are overwritten in place and none are removed, so an offset found in the result
  // also holds in the source; keysUsedIn() relies on this.
  std::string out(src);
  enum class State { code, lineComment, blockComment, string, character } state = State::code;
  const auto next = [&](std::size_t i) { return i + 1 < src.size() ? src[i + 1] : '\0'; };
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    switch (state) {
      case State::code:
        if (c == '/' && next(i) == '/') {
          state = State::lineComment;
          // Blanks the first slash only; the second is blanked on the next round, already in the
          // comment state.
          out[i] = ' ';
        } else if (c == '/' && next(i) == '*') {
          state = State::blockComment;
          out[i] = out[i + 1] = ' ';
          ++i;
        } else if (c == '"') {
          // The quote itself stays in the copy, since keysUsedIn() looks for it to tell a literal
          // argument from a variable.
          state = State::string;
        } else if (c == '\'') {
          state = State::character;
        }
        break;
      case State::lineComment:
        if (c == '\n')
          state = State::code;
        else
          out[i] = ' ';
        break;
      case State::blockComment:
        if (c == '*' && next(i) == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = State::code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case State::string:
      case State::character: {
        const char close = state == State::string ? '"' : '\'';
        // An escape is taken as a pair, so the quote in \" does not end the literal and a second
        // backslash does not escape what follows it.
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < src.size()) out[++i] = ' ';
        } else if (c == close) {
          state = State::code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      }
    }
  }
  return out;
}

// Every string literal passed directly to localization().get(…),
// .format(…) or tr(…) in one source text.
std::vector<KeyUse> keysUsedIn(std::string_view src, const std::string& file) {
  static constexpr std::string_view kCalls[] = {
      "localization().get(", ".format(", "tr(", ".plural(", ".formatPlural(", "trPlural("};
  // Calls are looked for in the blanked copy and keys are read from the source at the same offset,
  // because the copy no longer holds the insides of literals.
  const std::string code = codeOnly(src);
  std::vector<KeyUse> uses;
  for (const std::string_view call : kCalls) {
    for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
      // These two patterns can be the tail of a longer name, as in str( or untrPlural(, so a
      // letter, digit or underscore before them rules the match out. A dot or a colon before them
      // is accepted.
      if ((call == "tr(" || call == "trPlural(") && at > 0) {
        const char before = code[at - 1];
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
      }
      std::size_t p = at + call.size();
      while (p < code.size() && std::isspace(static_cast<unsigned char>(code[p]))) ++p;
      // A first argument that is not a literal is passed over, as its key cannot be read from the
      // text. Comments before the argument are already spaces by now, so they do not hide a
      // literal.
      if (p >= code.size() || code[p] != '"') continue;
      std::string key;
      for (++p; p < src.size() && src[p] != '"'; ++p) {
        // Drops the backslash and keeps the character after it, so \" inside a key reads as a
        // plain quote and does not end the key.
        if (src[p] == '\\' && p + 1 < src.size()) ++p;
        key += src[p];
      }
      const auto line =
          static_cast<std::size_t>(std::count(src.begin(), src.begin() + at, '\n')) + 1;
      uses.push_back({file, line, key});
    }
  }
  return uses;
}

TEST(TermKeyScan, FindsLiteralKeysOnlyInCode) {
  const std::string sample = R"src(
    // tr("in_a_line_comment")
    /* localization().get("in_a_block_comment") */
    const std::string& a = tr("alpha");
    auto b = game().localization().get(  "beta");
    auto c = loc.format(
        "gamma", {money});
    auto d = str("not_a_call") + attr("nor_this");
    const char* e = "tr(\"inside_a_string\")";
    auto f = tr(variableKey);
    auto g = tr("with \"quotes\"");
    auto h = trPlural("delta", days, {n});
    auto i = loc.plural("epsilon", 1) + untrPlural("not_either");
  )src";
  std::vector<std::string> keys;
  for (const KeyUse& use : keysUsedIn(sample, "sample")) keys.push_back(use.key);
  // Uses come grouped by call pattern, not in source order: "beta" is found before "gamma" and
  // "alpha". Sorting makes the comparison independent of the order of kCalls.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "beta", "delta", "epsilon", "gamma",
                                            "with \"quotes\""}));
  for (const KeyUse& use : keysUsedIn(sample, "sample")) {
    if (use.key == "gamma") {
      EXPECT_EQ(use.line, 6u);
    }
  }
}

TEST_F(TermsTable, EveryKeyUsedInTheSourcesHasItsTexts) {
  const fs::path srcDir = fs::path(CASTAWAY_SOURCE_DIR) / "src";
  // Stops here if the directory is absent, since the iterator below would throw.
  ASSERT_TRUE(fs::is_directory(srcDir)) << srcDir;
  const std::vector<std::string> listed = terms::allTermKeys();
  const std::unordered_set<std::string> known(listed.begin(), listed.end());
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".cc")) {
      continue;
    }
    ++files;
    const std::string file = fs::relative(entry.path(), CASTAWAY_SOURCE_DIR).string();
    // Covers only keys written as literals in a call; keys put together at run time are checked
    // through allTermKeys() in the tests above.
    for (const KeyUse& use : keysUsedIn(readFile(entry.path()), file)) {
      const std::string where = use.file + ":" + std::to_string(use.line) + " \"" + use.key + "\"";
      for (const std::string_view language : Localization::kLanguages) {
        EXPECT_TRUE(table_->has(use.key, language)) << where << " has no " << language << " text";
      }
      EXPECT_TRUE(known.contains(use.key)) << where << " is not listed in term_keys";
    }
  }
  // Without this a scan that matched no source file would pass with nothing checked.
  EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace castaway
