/*
 * Tries the layer and home checks on little projects written into a temporary folder, with the
 * description files given as strings. The findings are compared as texts with an exact list, so
 * their wording and order are part of what is tested. run() takes the path through readTargets(),
 * readLayers() and check(), while homeFindings() goes through readHomes() and checkHomes(). The
 * splitting of names into words and the messages for faulty rules are tested directly.
 */
#include "layer_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace castaway::layercheck {
namespace {

namespace fs = std::filesystem;

// A small project tree of its own, removed afterwards.
class LayerCheckTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep programs and cases that run side by side out of each
  // other's folders. Ids can come round again, so whatever stands under the same name is cleared
  // first; write() then makes the folders it needs.
  LayerCheckTest()
      : root_(fs::temp_directory_path() /
              ("castaway-layercheck-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
  }
  ~LayerCheckTest() override { fs::remove_all(root_); }

  void write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    // An ofstream creates a file but not its folders, hence the step before. The stream is a
    // temporary, closed at the end of the statement, so the text is in the file before a check
    // opens it.
    std::ofstream(root_ / file) << text;
  }

  std::vector<std::string> run(const std::string& targets, const std::string& layers) {
    std::istringstream t(targets);
    std::istringstream l(layers);
    std::vector<std::string> out;
    for (const Finding& f : check(root_, readTargets(t), readLayers(l), "layers.txt")) {
      out.push_back(f.text());
    }
    return out;
  }

  fs::path root_;
};

// The ranks come out as core 0, save and loc 1, profile 2 and app 3. The comments and the blank
// line are there to show that they use up no rank.
constexpr const char* kLayers =
    "# lowest first\n"
    "core\n"
    "save loc   # one layer, two folders\n"
    "\n"
    "profile\n"
    "app\n";

TEST_F(LayerCheckTest, IncludesDownToDeclaredLibrariesPass) {
  write("src/core/log.h", "#pragma once\n");
  write("src/save/store.h", "#pragma once\n#include \"core/log.h\"\n");
  // Takes in the ways an include may pass: the target's own folder by full path and by bare name,
  // a system header, a direct dependency, and core, which profile reaches only through save.
  write("src/profile/gdata.cpp",
        "#include \"profile/gdata.h\"\n#include \"gdata.h\"\n#include <vector>\n"
        "#include \"save/store.h\"\n#include \"core/log.h\"  // through save\n");
  write("src/profile/gdata.h", "#pragma once\n");
  write("tests/support/fresh.h", "#pragma once\n#include \"save/store.h\"\n");
  // Folders under tests/ have no rank, so only the dependency rule binds this file. "helper.h" is
  // found beside it.
  write("tests/profile/gdata_test.cpp",
        "#include \"profile/gdata.h\"\n#include \"support/fresh.h\"\n#include \"helper.h\"\n");
  write("tests/profile/helper.h", "#pragma once\n");
  EXPECT_EQ(run("core src/core\n"
                "save src/save core\n"
                "profile src/profile save\n"
                "support tests/support save\n"
                "profile_tests tests/profile profile support\n",
                kLayers),
            std::vector<std::string>{});
}

TEST_F(LayerCheckTest, EachWrongIncludeIsNamedByFileAndLine) {
  write("src/core/log.cpp", "#include \"core/log.h\"\n\n#include \"profile/gdata.h\"\n");
  write("src/core/log.h", "#pragma once\n");
  write("src/save/store.cpp", "// the store\n#include \"loc/terms.h\"\n");
  write("src/loc/terms.h", "#pragma once\n");
  write("src/profile/gdata.h", "#pragma once\n");
  // Both includes have no wrong direction: save lies below app, and stray is on no layer. They
  // fail on the dependency rule, as app reaches only profile and core.
  write("src/app/main.cpp", "#include \"save/store.h\"\n#include \"stray/x.h\"\n");
  write("src/save/store.h", "#pragma once\n");
  write("src/stray/x.h", "#pragma once\n");
  write("tests/app/main_test.cpp", "#include \"profile/gdata.h\"\n");
  // Findings follow the order of the targets list, then the sorted files of each folder, then the
  // lines.
  EXPECT_EQ(
      run("core src/core\n"
          "save src/save core\n"
          "loc src/loc core\n"
          "profile src/profile core\n"
          "app src/app profile\n"
          "app_tests tests/app\n",
          kLayers),
      (std::vector<std::string>{
          "src/core/log.cpp:3: \"profile/gdata.h\" is in src/profile, a higher layer than "
          "src/core (layers.txt)",
          "src/save/store.cpp:2: \"loc/terms.h\" is in src/loc, on the same layer as src/save "
          "(layers.txt)",
          "src/app/main.cpp:1: \"save/store.h\" is in src/save (save), which app does not "
          "depend on (DEPS in its CMakeLists)",
          "src/app/main.cpp:2: \"stray/x.h\" is in src/stray, which is in no library",
          "tests/app/main_test.cpp:1: \"profile/gdata.h\" is in src/profile (profile), which "
          "app_tests does not depend on (DEPS in its CMakeLists)"}));
}

TEST_F(LayerCheckTest, DependenciesUpOrSidewaysAndUnplacedLibrariesAreNamed) {
  // This is the only file in the tree, and it includes nothing, so every finding below comes from
  // the targets and layers alone.
  write("src/core/log.h", "#pragma once\n");
  // extra also depends on core, but without a rank of its own the direction cannot be judged; only
  // its missing place is reported.
  EXPECT_EQ(run("core src/core profile\n"
                "save src/save loc\n"
                "loc src/loc\n"
                "profile src/profile\n"
                "extra src/extra core\n",
                kLayers),
            (std::vector<std::string>{
                "src/core: core depends on profile in src/profile, a higher layer than src/core "
                "(layers.txt)",
                "src/save: save depends on loc in src/loc, on the same layer as src/save "
                "(layers.txt)",
                "src/extra: extra is on no line of layers.txt"}));
}

// ---- Homes ----

std::vector<std::string> homeFindings(const fs::path& root, const std::string& homes) {
  std::istringstream in(homes);
  std::vector<std::string> errors;
  const std::vector<HomeRule> rules = readHomes(in, errors);
  // An EXPECT is used because GoogleTest's ASSERT macros need a function that returns void. After
  // a failure the findings are still collected, from the rules that could be read.
  EXPECT_EQ(errors, std::vector<std::string>{});
  std::vector<std::string> out;
  for (const Finding& f : checkHomes(root, rules, "homes.txt")) out.push_back(f.text());
  return out;
}

TEST_F(LayerCheckTest, AHomeNamesTheIncludesItNeverTakes) {
  write("src/rules/night.cpp",
        "#include \"rules/night.h\"\n#include \"profile/gdata.h\"\n"
        "#include \"profile/achievement_mgr.h\"\n#include \"platform/reporting/sink.h\"\n"
        "#include \"platform/reportingly.h\"  // another folder\n");
  // Shows that a rule reaches below its folder. "deep" sorts before "night.cpp", so this finding
  // comes first.
  write("src/rules/deep/more.h", "#pragma once\n#include \"platform/reporting/board.h\"\n");
  // The same include is no finding here, because no rule binds screens.
  write("src/screens/title.cpp", "#include \"profile/achievement_mgr.h\"\n");
  EXPECT_EQ(
      homeFindings(root_, "rules never-includes profile/achievement_mgr.h platform/reporting\n"),
      (std::vector<std::string>{
          "src/rules/deep/more.h:2: \"platform/reporting/board.h\": src/rules never "
          "includes platform/reporting (homes.txt)",
          "src/rules/night.cpp:3: \"profile/achievement_mgr.h\": src/rules never includes "
          "profile/achievement_mgr.h (homes.txt)",
          "src/rules/night.cpp:4: \"platform/reporting/sink.h\": src/rules never includes "
          "platform/reporting (homes.txt)"}));
}

TEST_F(LayerCheckTest, AHomeNamesTheConstantsThatReadAsRules) {
  write("src/screens/run/game.h",
        "struct Game {\n"
        "  static constexpr std::int32_t kFirstAidKitNights = 10;\n"
        "  static constexpr double kSsrSeconds = 3.0;\n"
        "  static constexpr double kDailyBonusDelay = 0.5;  // a moment: the screen's\n"
        "  static constexpr float kPopFrom = 0.5f;\n"
        "  static constexpr std::string_view kFeeText = \"fee\";  // no number\n"
        "};\n");
  // The spelling in capitals splits into the same words as the house style, so "bonus" is found in
  // it; kRows has no listed word.
  write("src/screens/meta/title.cpp",
        "namespace {\nconstexpr int DAILY_BONUS_BASE = 10;\nconstexpr std::size_t kRows = 3;\n}\n");
  EXPECT_EQ(
      homeFindings(root_,
                   "screens defines-no-constant-named nights bonus fee except-ending delay\n"),
      (std::vector<std::string>{
          "src/screens/meta/title.cpp:2: DAILY_BONUS_BASE reads as a rule's constant "
          "(\"bonus\"); src/screens defines none: it belongs with the rules (homes.txt)",
          "src/screens/run/game.h:2: kFirstAidKitNights reads as a rule's constant (\"nights\"); "
          "src/screens defines none: it belongs with the rules (homes.txt)"}));
}

TEST_F(LayerCheckTest, ConstantNamesSplitIntoTheirWords) {
  // "kHPBar" tries the end of an acronym. "kind" and "k" keep their first letter, since no capital
  // follows it.
  const struct {
    const char* name;
    std::vector<std::string> words;
  } cases[] = {
      {"kDailyBonusBase", {"daily", "bonus", "base"}},
      {"DAILY_BONUS_BASE", {"daily", "bonus", "base"}},
      {"RESURRECTION_MONEY", {"resurrection", "money"}},
      {"kHPBar", {"hp", "bar"}},
      {"kind", {"kind"}},
      {"k", {"k"}},
  };
  for (const auto& c : cases) EXPECT_EQ(nameWords(c.name), c.words) << c.name;
}

TEST_F(LayerCheckTest, AHomesFileThatCannotBeReadSaysWhere) {
  // The comment gives no rule but is counted, so the first faulty line is number 2. Both faulty
  // lines must be reported in one pass, and neither may leave a rule behind.
  std::istringstream in("# a comment\nrules never-includes\nscreens forbids fee\n");
  std::vector<std::string> errors;
  EXPECT_TRUE(readHomes(in, errors).empty());
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "line 2: the rule names nothing",
                "line 3: \"forbids\" is no rule (never-includes, defines-no-constant-named)"}));
  // A home with no code is a rule that checks nothing: it says so.
  std::istringstream gone("nowhere never-includes x.h\n");
  // readHomes() only adds to `errors`, so the two messages from above are still in it; the list is
  // not looked at again.
  const std::vector<HomeRule> rules = readHomes(gone, errors);
  std::vector<std::string> out;
  for (const Finding& f : checkHomes(root_, rules, "homes.txt")) out.push_back(f.text());
  EXPECT_EQ(out, std::vector<std::string>{"homes.txt: src/nowhere holds no code to check"});
}

}  // namespace
}  // namespace castaway::layercheck
