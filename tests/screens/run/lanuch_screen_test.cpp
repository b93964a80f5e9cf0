/*
 * Checks the launch scene on a clock moved by hand: logos appear one after another, then the main
 * scene is asked for by name. Each scene test builds a screen from layout text, calls start with a
 * language, and steps the clock to just before and just after the moments of interest. The load
 * callback only records the name and the time, so a test can tell both that the request came and
 * when. Other tests cover settings read from the layout, the texts translated at start, and the
 * choice of language from the system's locales, which needs no screen at all.
 */
#include "screens/run/lanuch_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/layout_loader.h"
#include "platform/time/time_source.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/param_names.h"

namespace castaway {
namespace {

// A launch layout with `count` logos named logo0, logo1, … and, when given,
// a wait time.
std::string launchLayout(int count, const std::string& waitTime = {}) {
  // For two logos and "0.5" the props come out as "logos": ["logo0","logo1"], "waitTime": 0.5,
  // with one image child for each name.
  std::string logos;
  std::string names;
  for (int i = 0; i < count; ++i) {
    const std::string name = "logo" + std::to_string(i);
    logos += std::string(i > 0 ? "," : "") + R"({"name": ")" + name + R"(", "type": "image"})";
    names += std::string(i > 0 ? "," : "") + "\"" + name + "\"";
  }
  std::string props = R"("logos": [)" + names + "]";
  // The wait time is pasted in as raw JSON, so "1.5" reaches the screen as a number, not a text.
  // Left empty, the key is absent and the default applies.
  if (!waitTime.empty()) props += R"(, "waitTime": )" + waitTime;
  return R"({"name": "launch", "stretch": true, "props": {)" + props + R"(}, "children": [)" +
         logos + "]}";
}

// Holds one scene and the screen built on it, with helpers to move the clock and read which logos
// are active.
class LanuchScreenTest : public ::testing::Test {
 protected:
  void build(const std::string& json) {
    const engine::LayoutLoad layout = loader.loadText(json, "layouts/launch.json", scene.root());
    ASSERT_TRUE(layout.ok());
    // Stands in for the scene change: nothing is loaded, and the clock is read inside the call to
    // keep the moment of the request.
    screen = std::make_unique<LanuchScreen>(scene, layout, [this](const std::string& name) {
      loaded.push_back({name, time().now()});
    });
  }
  TimeSource& time() { return gameTime(); }
  // Moves the clock to `t` seconds after the launch scene started.
  void advanceTo(double t) { time().advance(t - time().now()); }
  // Gives the flags in the order of the screen's logo list, so tests can compare the whole row at
  // once and catch two logos shown together.
  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (const engine::NodeId logo : screen->logos) out.push_back(scene.find(logo)->active());
    return out;
  }

  struct Load {
    std::string scene;
    double at;
  };

  testing::FreshGame fresh;
  engine::Scene scene;
  engine::LayoutLoader loader;
  // Declared after the scene, so it is destroyed before the scene it was built on.
  std::unique_ptr<LanuchScreen> screen;
  std::vector<Load> loaded;
};

struct LogoCase {
  int logos;
  const char* waitTime;  // as the layout writes it; empty for the default
  // In seconds, counted from the moment the last logo shows, not from the start.
  double expectedWait;
};

class LogoTiming : public LanuchScreenTest, public ::testing::WithParamInterface<LogoCase> {};

// Each logo shows at 0.2 + 2k s, hiding only the one before it; the main
// scene is asked for once, 0.2 + 2(N - 1) + waitTime s after start, and the
// last logo is still shown then.
TEST_P(LogoTiming, LogosFollowEachOtherThenTheMainSceneLoads) {
  const LogoCase c = GetParam();
  build(launchLayout(c.logos, c.waitTime));
  // Exact comparison works because 0.5, 1.5 and 3.0 have exact float values.
  ASSERT_EQ(screen->waitTime, static_cast<float>(c.expectedWait));
  screen->start("English");
  const int n = c.logos;
  const std::vector<bool> none(static_cast<std::size_t>(n), false);

  advanceTo(0.19);
  EXPECT_EQ(shown(), none) << "every logo is hidden until 0.2 s";
  for (int k = 0; k < n; ++k) {
    const double at = 0.2 + 2.0 * k;
    // The checks keep a millisecond away from the due moment, since sums such as 0.2 + 2.0 * k may
    // round to either side of it.
    advanceTo(at + 0.001);
    std::vector<bool> expected = none;
    expected[static_cast<std::size_t>(k)] = true;
    EXPECT_EQ(shown(), expected) << "just after " << at << " s";
    EXPECT_EQ(screen->logoIndex, k + 1);
    if (k + 1 < n) {
      advanceTo(at + 1.999);
      EXPECT_EQ(shown(), expected) << "a logo stays 2 s";
    }
  }
  // With no logos the max keeps the sum from going back two seconds: the load comes at 0.2 + 0 +
  // 3.0 = 3.2 s, as with one logo. Three logos with a wait of 1.5 give 0.2 + 4.0 + 1.5 = 5.7 s.
  const double loadAt = 0.2 + 2.0 * std::max(n - 1, 0) + c.expectedWait;
  advanceTo(loadAt - 0.001);
  EXPECT_TRUE(loaded.empty()) << "not before " << loadAt << " s";
  advanceTo(loadAt + 0.001);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].scene, "main");
  // The clock went from 1 ms before to 1 ms after in one step, yet the callback must see the due
  // time itself, not the end of the step.
  EXPECT_NEAR(loaded[0].at, loadAt, 1e-9);
  // An empty list has no back(), so the case without logos must skip this.
  if (n > 0) {
    EXPECT_TRUE(shown().back()) << "the last logo stays until the scene changes";
  }

  advanceTo(loadAt + 10.0);
  EXPECT_EQ(loaded.size(), 1u) << "the main scene is asked for once";
  // The index ends as the number of logos shown, which is 0 when there are none.
  EXPECT_EQ(screen->logoIndex, n);
}

INSTANTIATE_TEST_SUITE_P(Counts, LogoTiming,
                         ::testing::Values(LogoCase{0, "", 3.0}, LogoCase{1, "", 3.0},
                                           LogoCase{2, "", 3.0}, LogoCase{3, "1.5", 1.5},
                                           LogoCase{2, "0.5", 0.5}),
                         [](const ::testing::TestParamInfo<LogoCase>& info) {
                           const LogoCase& c = info.param;
                           std::string name = std::to_string(c.logos) + " logos wait ";
                           name += *c.waitTime != '\0' ? c.waitTime : "default";
                           // The raw name, such as "3 logos wait 1.5", has spaces and a dot that
                           // GoogleTest does not allow in test names, so it goes through namePart.
                           return castaway::testing::namePart(name);
                         });

struct LateStartCase {
  const char* name;
  double sinceLaunch;  // how long the program ran before the scene started
  double firstLogo;    // when the first logo shows, on the scene's clock
};

class LateStart : public LanuchScreenTest, public ::testing::WithParamInterface<LateStartCase> {};

// The logos keep their times from the launch: the time the window took to
// open is taken from the first 0.2 s, never added to it, and the logos
// after the first and the main scene keep their spacing from it.
TEST_P(LateStart, TheFirstLogoCountsFromTheLaunch) {
  const LateStartCase c = GetParam();
  build(launchLayout(2));
  // The second argument is the time already spent since the launch. After 0.15 s only 0.2 - 0.15 =
  // 0.05 s is left before the first logo.
  screen->start("English", c.sinceLaunch);
  // When the first logo is due at 0 there is no earlier moment to look at, and the clock would
  // have to go backwards.
  if (c.firstLogo > 0.0) {
    advanceTo(c.firstLogo - 0.001);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false})) << "not before " << c.firstLogo << " s";
  }
  advanceTo(c.firstLogo + 1e-6);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false})) << "at " << c.firstLogo << " s";
  advanceTo(c.firstLogo + 1.999);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
  advanceTo(c.firstLogo + 2.0 + 1e-6);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  // The second logo follows after 2 s and the default wait is 3 s, so a first logo at 0.05 s puts
  // the load at 5.05 s.
  advanceTo(c.firstLogo + 2.0 + 3.0 + 1e-6);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_NEAR(loaded[0].at, c.firstLogo + 5.0, 1e-9);
}

// A delay of 0.2 s or more leaves nothing to wait for and the first logo is due at 0. A negative
// or NaN delay counts as none, so the full 0.2 s stays.
INSTANTIATE_TEST_SUITE_P(SinceLaunch, LateStart,
                         ::testing::Values(LateStartCase{"at once", 0.0, 0.2},
                                           LateStartCase{"after 150 ms", 0.15, 0.05},
                                           LateStartCase{"after 200 ms", 0.2, 0.0},
                                           LateStartCase{"after a slow start", 1.5, 0.0},
                                           LateStartCase{"with a clock gone back", -3.0, 0.2},
                                           LateStartCase{"with no clock",
                                                         std::numeric_limits<double>::quiet_NaN(),
                                                         0.2}),
                         [](const ::testing::TestParamInfo<LateStartCase>& info) {
                           return castaway::testing::namePart(info.param.name);
                         });

TEST_F(LanuchScreenTest, WithOneLogoNothingIsEverHidden) {
  build(launchLayout(1));
  screen->start("English");
  advanceTo(0.2 + 0.001);
  ASSERT_EQ(shown(), std::vector<bool>{true});
  // Samples from 0.5 to 3.0 s cover the whole wait before the load, due at 0.2 + 3.0 = 3.2 s.
  for (double t = 0.5; t < 3.2; t += 0.5) {
    advanceTo(t);
    EXPECT_EQ(shown(), std::vector<bool>{true}) << "at " << t << " s";
  }
  advanceTo(3.2 + 0.001);
  EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(LanuchScreenTest, LayoutSettingsOverrideTheDefaultsAndBadOnesAreNamed) {
  testing::LogCapture log;
  build(R"({"name": "launch", "props": {"mainScene": "island", "waitTime": 0.5}})");
  EXPECT_EQ(screen->mainScene, "island");
  EXPECT_EQ(screen->waitTime, 0.5f);
  EXPECT_TRUE(screen->errors().empty());
  screen->start("English");
  // No logos are listed, so the load is due at 0.2 + 0.5 = 0.7 s.
  advanceTo(0.701);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].scene, "island");

  // A scene of its own keeps this layout's nodes apart from those the first screen still uses.
  engine::Scene other;
  const engine::LayoutLoad bad = loader.loadText(
      R"({"name": "launch", "props": {"waitTime": -2, "mainScene": 7, "logos": ["here", "gone"]},
          "children": [{"name": "here", "type": "image"}]})",
      "layouts/launch.json", other.root());
  // The empty callback is enough because this screen is never started.
  LanuchScreen damaged(other, bad, {});
  EXPECT_EQ(damaged.waitTime, LanuchScreen::kDefaultWaitTime);
  EXPECT_EQ(damaged.mainScene, "main");
  EXPECT_EQ(damaged.logos.size(), 1u) << "the logo that exists still shows";
  // One error for each bad setting: the negative wait, the number given as a scene name, and the
  // logo without a node. Must hold before the third is read below.
  ASSERT_EQ(damaged.errors().size(), 3u);
  for (const engine::LayoutIssue& issue : damaged.errors()) {
    EXPECT_EQ(issue.file, "layouts/launch.json");
  }
  EXPECT_NE(damaged.errors()[2].message.find("\"gone\""), std::string::npos);
}

TEST_F(LanuchScreenTest, StartSetsTheLanguageAndTranslatesTheLaunchTexts) {
  game().localization().loadText(
      "key,English,Chinese,Chinese "
      "(Traditional),Japanese\ngame_name,Castaway,漂流者,漂流者,漂流者J\n");
  // The caption names a key of the table loaded above and shows the English text once built,
  // before start is called.
  build(
      R"({"name": "launch", "children": [{"name": "caption", "type": "text", "textKey": "game_name"}]})");
  EXPECT_EQ(scene.find("launch/caption")->text()->text, "Castaway");
  // The node already exists with its English text, so start has to rewrite it and not just set the
  // language for later texts.
  screen->start("Japanese");
  EXPECT_EQ(game().localization().language(), "Japanese");
  EXPECT_EQ(scene.find("launch/caption")->text()->text, "漂流者J");
}

struct LanguageCase {
  // Empty when the player chose nothing; the locales then decide.
  const char* chosen;
  std::vector<engine::SystemLocale> locales;
  const char* expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, FollowsTheSystemUnlessALanguageIsChosen) {
  testing::LogCapture log;
  const LanguageCase& c = GetParam();
  EXPECT_EQ(LanuchScreen::chooseLanguage(c.chosen, c.locales), c.expected);
}

// The region or the script can each make Chinese traditional: "TW" does it as a country, "Hant"
// inside the language tag. A chosen name that is not a known language is passed over, so "Klingon"
// with a Japanese system gives Japanese.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoice,
    ::testing::Values(
        LanguageCase{"", {{"zh", ""}}, "Chinese"},                  // plain Chinese
        LanguageCase{"", {{"zh", "CN"}}, "Chinese"},                // Chinese Simplified
        LanguageCase{"", {{"zh-Hans", ""}}, "Chinese"},             // Simplified, by script
        LanguageCase{"", {{"zh", "TW"}}, "Chinese (Traditional)"},  // Chinese Traditional
        LanguageCase{"", {{"zh_Hant", "HK"}}, "Chinese (Traditional)"},
        LanguageCase{"", {{"ja", "JP"}}, "Japanese"}, LanguageCase{"", {{"en", "GB"}}, "English"},
        LanguageCase{"", {{"fr", "FR"}, {"ja", "JP"}}, "English"},  // the first locale decides
        LanguageCase{"", {}, "English"},                            // the system says nothing
        LanguageCase{"Japanese", {{"zh", "CN"}}, "Japanese"},       // --lang wins
        LanguageCase{"Chinese (Traditional)", {}, "Chinese (Traditional)"},
        LanguageCase{"Klingon", {{"ja", "JP"}}, "Japanese"}),  // unknown: the system's
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
      const LanguageCase& c = info.param;
      // Only a chosen language adds a prefix, which keeps the row for "Japanese" on a Chinese
      // system apart from the row for Chinese alone.
      std::string name = *c.chosen != '\0' ? std::string("chosen ") + c.chosen + " " : "";
      name += "system";
      if (c.locales.empty()) name += " silent";
      for (const engine::SystemLocale& l : c.locales) name += " " + l.language + " " + l.country;
      return castaway::testing::namePart(name);
    });

}  // namespace
}  // namespace castaway
