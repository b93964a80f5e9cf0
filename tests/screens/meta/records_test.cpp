// The records screen on the shipped layouts: the ten figures of a fresh
// profile and of a played one, their formats, and when they are filled.

#include <gtest/gtest.h>

#include <string>

#include "platform/context/game_context.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "screens/meta/records_text.h"
#include "screens/run/main_scene.h"
#include "screens/run/ui_mgr.h"
#include "support/screens/main_scene_test.h"

namespace castaway {
namespace {

// The argument is a count out of a hundred draws, so the count and the percentage are the same
// number: 37 goes in and 37% comes out, with no division.
TEST(RecordsText, TheHundredDrawResultCarriesAPercentSign) {
  EXPECT_EQ(records::combo100(0), "0%");
  EXPECT_EQ(records::combo100(37), "37%");
}

class RecordsTest : public testing::MainSceneTest {
 protected:
  // Row and figure share one name: figure("chance") looks for //rankPanel/row_chance/chance. A
  // missing node fails the expectation under that name and yields an empty string, so a loop over
  // several names goes on to the next.
  std::string figure(std::string_view name) {
    const engine::Node* node = scene.find("//rankPanel/" + std::string("row_") + std::string(name) +
                                          "/" + std::string(name));
    EXPECT_NE(node, nullptr) << name;
    return node != nullptr ? node->text()->text : std::string();
  }
  void showRecords() { ASSERT_TRUE(UIMgr::instance()->showPanel("rankPanel")); }
};

TEST_F(RecordsTest, AFreshProfileShowsZerosAndTheUnbeatenRecord) {
  TotalTime::instance().initTime();
  showRecords();
  // With no draws there is nothing to divide by, yet the chance has to read 0%. A record of 999
  // days stands for a game not yet beaten.
  const struct {
    std::string_view name;
    std::string_view shown;
  } cases[] = {
      {"deadCount", "0"},  {"drawCount", "0"},       {"ssrCount", "0"}, {"chance", "0%"},
      {"maxDay", "0"},     {"playTime", "00:00:00"}, {"minDay", "999"}, {"tradeMaxMoney", "0"},
      {"surviveDay", "0"}, {"combo100", "0%"},
  };
  for (const auto& c : cases) EXPECT_EQ(figure(c.name), c.shown) << c.name;
}

TEST_F(RecordsTest, APlayedProfileShowsEachFigureInItsRow) {
  // The accessors return references, so these assignments set the profile before the screen reads
  // it. Two of the shown figures are derived: 3 of 1000 draws gives 0.3%, and 725 seconds is 12
  // minutes and 5 seconds.
  GData::deadCount() = 12;
  GData::drawCount() = 1000;
  GData::ssrCount() = 3;
  GData::maxDays() = 88;
  GData::minDaysBeat() = 140;
  GData::tradeModeMaxMoney() = 5230;
  GData::surviveModeMaxDay() = 61;
  GData::combo100ModeMaxCount() = 4;
  TotalTime::instance().totalTime = 725;
  showRecords();
  const struct {
    std::string_view name;
    std::string_view shown;
  } cases[] = {
      {"deadCount", "12"},  {"drawCount", "1000"},    {"ssrCount", "3"}, {"chance", "0.3%"},
      {"maxDay", "88"},     {"playTime", "00:12:05"}, {"minDay", "140"}, {"tradeMaxMoney", "5230"},
      {"surviveDay", "61"}, {"combo100", "4%"},
  };
  for (const auto& c : cases) EXPECT_EQ(figure(c.name), c.shown) << c.name;
}

TEST_F(RecordsTest, PlayTimeShowsEveryDigitOfItsHours) {
  // The hours take at least two digits and grow past 99 instead of wrapping: 442861 s is 123 hours
  // (442800 s) plus 61 s. The last case is the largest 32-bit int.
  const struct {
    int seconds;
    std::string_view shown;
  } cases[] = {{59, "00:00:59"},
               {3600, "01:00:00"},
               {3725, "01:02:05"},
               {359999, "99:59:59"},
               {360000, "100:00:00"},
               {442861, "123:01:01"},
               {2147483647, "596523:14:07"}};
  for (const auto& c : cases) {
    TotalTime::instance().totalTime = c.seconds;
    showRecords();
    EXPECT_EQ(figure("playTime"), c.shown) << c.seconds;
  }
}

TEST_F(RecordsTest, PlayTimeCountsThisSessionUpToNow) {
  TotalTime& time = TotalTime::instance();
  time.initTime();
  time.totalTime = 600;
  // The fraction is dropped: 600 + 45.7 shows as 645 whole seconds, which is 10 minutes 45.
  fresh.clock().advance(45.7);
  showRecords();
  EXPECT_EQ(figure("playTime"), "00:10:45") << "the 45 s since the last checkpoint count";
  EXPECT_EQ(time.totalTime, 600) << "only shown: the checkpoint takes them in";
  time.onBackground();
  fresh.clock().advance(600);
  showRecords();
  EXPECT_EQ(figure("playTime"), "00:10:45") << "time in the background is no play";
}

TEST_F(RecordsTest, TheFiguresAreFilledEachTimeTheScreenIsShown) {
  showRecords();
  EXPECT_EQ(figure("deadCount"), "0");
  // Changing the profile does not touch the open screen; the figure follows after the title has
  // been shown in between.
  GData::deadCount() = 1;
  EXPECT_EQ(figure("deadCount"), "0") << "not refreshed while open";
  ASSERT_TRUE(UIMgr::instance()->showPanel("titlePanel"));
  showRecords();
  EXPECT_EQ(figure("deadCount"), "1");
}

TEST_F(RecordsTest, EveryFigureHasItsLabelInEachLanguage) {
  const std::string_view names[] = {"deadCount",  "drawCount", "ssrCount", "chance",
                                    "maxDay",     "playTime",  "minDay",   "tradeMaxMoney",
                                    "surviveDay", "combo100"};
  for (const std::string_view language :
       {"English", "Chinese", "Chinese (Traditional)", "Japanese"}) {
    ASSERT_TRUE(game().localization().setLanguage(language)) << language;
    for (const std::string_view name : names) {
      const std::string key = "rec_" + std::string(name);
      // A missing text could come back empty or as the bare key, so both are ruled out.
      const std::string& label = game().localization().get(key);
      EXPECT_FALSE(label.empty()) << language << " " << key;
      EXPECT_NE(label, key) << language;
    }
  }
  // Ties the table to the layout: one row's label node must carry the same key.
  const engine::Node* label = scene.find("//rankPanel/row_chance/label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text()->key, "rec_chance");
}

}  // namespace
}  // namespace castaway
