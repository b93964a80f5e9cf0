// The game screen in the whole app: its first activation, its keys (through
// the same SDL events a keyboard sends), presses under a modal box, and the
// run's save when the app leaves.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/launch/game_app.h"
#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "profile/player_settings.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/meta/ui_title_panel.h"
#include "screens/run/alert_stack.h"
#include "screens/run/game_menu_seam.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// The fixture builds no app by itself: start() makes one inside a run, and a test that needs the
// title makes its own. The helpers read the screens through UIMgr::instance(), so they may be used
// only once an app has started.
class GameScreenApp : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the fresh game is already in place when its
  // localization and settings are filled here. Both must be set before an app starts.
  GameScreenApp() {
    game().localization().loadShipped();
    // A profile that has been through the first run's coach marks (their
    // own tests are in game_menu_app_test.cpp).
    PlayerSettings::instance().setCoachMarksSeen(true);
  }

  // The app on a new run of the kind, its start-up alerts left open.
  GameApp& start(RunKind kind) {
    LaunchOptions options;
    options.mode = RunMode::headless;
    options.newRun = kind;
    app = std::make_unique<GameApp>(options, out, err);
    // This is an EXPECT because gtest's ASSERT macros return without a value, which a function
    // returning a reference can't do.
    EXPECT_TRUE(app->start());
    app->skipLogos();
    return *app;
  }
  UIGameMain& screen() { return *UIMgr::instance()->gameMain(); }
  PlayerData& run() { return PlayerData::instance(); }
  std::string panel() { return UIMgr::instance()->curPanel->content()->name(); }
  bool key(std::string_view name) { return app->engine().sendKey(name); }
  // Reads the text of the last alert in openAlerts(), which is the topmost one, from its node in
  // the scene. It gives an empty string when none is open, so back() is never called on an empty
  // list.
  std::string topAlert() {
    const std::vector<engine::NodeId> alerts = screen().openAlerts();
    if (alerts.empty()) return "";
    return app->engine().scene().find(alerts.back())->find("content/info")->text()->text;
  }
  // Leaves one card with a weight above zero, so the draws that follow give that card. The number
  // is used as an index, so it must not be negative.
  void force(int card) {
    run().cardWeight.fill(0);
    run().cardWeight[static_cast<std::size_t>(card)] = 1;
  }

  // Members are destroyed in reverse order: the app goes first, while the streams it was given,
  // the log and the game still exist. Keep app last.
  testing::FreshGame fresh;
  testing::LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<GameApp> app;
};

// The second run starts in the same app after a visit to the title. No alert on it shows that the
// tip is remembered beyond a single run.
TEST_F(GameScreenApp, ANewUserInNormalModeIsToldAboutTalentsOncePerProgramRun) {
  start(RunKind::normal);
  ASSERT_EQ(screen().openAlerts().size(), 1u);
  EXPECT_EQ(topAlert(), tr("tip_genius"));
  ASSERT_TRUE(app->runner().tap("//ok"));
  UIMgr::instance()->showPanel("titlePanel");
  startNewRun(RunKind::normal);
  UIMgr::instance()->showPanel("gamePanel");
  EXPECT_TRUE(screen().openAlerts().empty());
}

// A covered button makes tap() return false and costs nothing. Once the box is answered, the same
// tap pays for a draw: 100 - 10 = 90.
TEST_F(GameScreenApp, AModalBoxTakesThePressesMeantForTheButtonsUnderIt) {
  start(RunKind::normal);
  ASSERT_EQ(screen().openAlerts().size(), 1u);
  EXPECT_FALSE(app->runner().tap("//actDraw"));
  EXPECT_EQ(run().money, 100);
  ASSERT_TRUE(app->runner().tap("//ok"));
  EXPECT_TRUE(app->runner().tap("//actDraw"));
  EXPECT_EQ(run().money, 90);
}

TEST_F(GameScreenApp, TheLastComboDrawsResultLeadsBackToTheTitle) {
  start(RunKind::combo100);
  // Engine time runs first, so that alerts raised during it are also closed by the loop below.
  app->engine().runFor(1.1);
  while (screen().closeTopAlert()) {
  }
  // One less than the 10 a draw costs in the tests here, so this call brings up the result instead
  // of another paid draw.
  run().money = 9;
  screen().drawCard();
  ASSERT_TRUE(app->runner().tap("//ok"));
  EXPECT_EQ(panel(), "titlePanel");
}

// Each shortcut does what its button does.
struct KeyCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only characters
  // gtest accepts there, without spaces.
  std::string name;
  std::string_view key;
  int card;  // given before the key; -1 none
  std::function<bool(const PlayerData&, UIGameMain&)> did;
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class GameScreenKeys : public GameScreenApp, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GameScreenKeys, TakeTheKeyAndDoWhatTheButtonDoes) {
  const KeyCase& c = GetParam();
  start(RunKind::normal);
  // closeTopAlert() returns false when nothing is left to close, which ends the loop. An alert
  // left open would keep the action keys from working.
  while (screen().closeTopAlert()) {
  }
  // A new normal run starts with 100 hp, where a gain might not show. From 50, the checks for more
  // than 50 have room to see one.
  run().hp = 50;
  run().water = 50;
  run().mind = 50;
  if (c.card >= 0) run().inv.Add(c.card, 1);
  // Fixes which card the draw case gets, so its result doesn't hang on chance.
  force(CardData::C);
  ASSERT_TRUE(key(c.key));
  EXPECT_TRUE(c.did(run(), screen())) << c.key;
}

// The checks look at the effect, not at the key's return value alone. Treat is given no card and
// is known by the alert it opens: all others were closed before, so a count of 1 can only come
// from the key.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameScreenKeys,
    ::testing::Values(
        KeyCase{"Draw", "D", -1, [](const PlayerData& r, UIGameMain&) { return r.money == 90; }},
        KeyCase{"Eat", "E", CardData::FOOD,
                [](const PlayerData& r, UIGameMain&) { return r.hp > 50; }},
        KeyCase{"Drink", "W", CardData::WATER,
                [](const PlayerData& r, UIGameMain&) { return r.water > 50; }},
        KeyCase{"Calm", "C", CardData::M_MIND,
                [](const PlayerData& r, UIGameMain&) { return r.mind > 50; }},
        KeyCase{"Treat", "T", -1,
                [](const PlayerData&, UIGameMain& s) { return s.openAlerts().size() == 1; }},
        KeyCase{"Market", "M", -1, [](const PlayerData&, UIGameMain& s) { return s.storeShown(); }},
        KeyCase{"EndTheDay", "N", -1,
                [](const PlayerData&, UIGameMain& s) {
                  return s.comicState() == UIGameMain::kComicIdle &&
                         s.content()->find("animator")->active();
                }}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Walks down the layers one key press at a time: alert, market, then the menu once nothing else is
// open. The back key must act just as Escape does.
TEST_F(GameScreenApp, EscapeClosesTheTopmostDialogFirstAndActionKeysWaitForIt) {
  start(RunKind::normal);
  ASSERT_EQ(screen().openAlerts().size(), 1u);
  // Under the alert the draw key does nothing.
  EXPECT_FALSE(key("D"));
  EXPECT_EQ(run().money, 100);
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(screen().openAlerts().empty());
  ASSERT_TRUE(key("M"));
  screen().alert("over the market");
  ASSERT_TRUE(key("AC_Back"));
  EXPECT_TRUE(screen().openAlerts().empty());
  EXPECT_TRUE(screen().storeShown()) << "the alert was on top";
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(screen().storeShown());
  // Nothing left to close: the menu opens, and the next Escape closes it.
  const GameMenuSeam& menu = game().get<GameMenuSeam>();
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(menu.shown());
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(menu.shown());
}

TEST_F(GameScreenApp, EscapeGivesAQuestionItsSecondAnswerBeforeTheMarketUnderIt) {
  start(RunKind::normal);
  while (screen().closeTopAlert()) {
  }
  ASSERT_TRUE(key("M"));
  std::string answered;
  // Both answers write to a local by reference, so the question has to be answered before the test
  // ends.
  UIMgr::instance()->alerts()->ask(&screen(), "Sell it all?", {"Yes", [&] { answered = "yes"; }},
                                   {"No", [&] { answered = "no"; }});
  EXPECT_FALSE(key("D")) << "the question covers the screen";
  ASSERT_TRUE(key("Escape"));
  EXPECT_EQ(answered, "no");
  EXPECT_TRUE(screen().storeShown());
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(screen().storeShown());
}

// Builds the app without newRun, since start() would go straight into a run.
TEST_F(GameScreenApp, OnTheTitleAndOnAScreenWithoutKeysEscapeAnswersTheTopmostBoxFirst) {
  LaunchOptions options;
  options.mode = RunMode::headless;
  app = std::make_unique<GameApp>(options, out, err);
  ASSERT_TRUE(app->start());
  app->skipLogos();
  UITitlePanel& title = *UIMgr::instance()->titlePanel();
  title.openSettings();
  bool read = false;
  title.alert("over the settings", [&] { read = true; });
  ASSERT_TRUE(key("AC_Back"));
  EXPECT_TRUE(read) << "answered as its OK";
  EXPECT_TRUE(app->runner().expectVisible("//settingsPanel"));
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(app->runner().expectHidden("//settingsPanel"));

  UIMgr::instance()->showPanel("rankPanel");
  AlertStack& alerts = *UIMgr::instance()->alerts();
  // This box belongs to the title, while the next one has no owner and shows on any screen. On the
  // rank panel Escape answers only the second, so the open count goes from 2 to 1, and to 0 back
  // on the title.
  title.alert("waits for the title");
  alerts.alert(nullptr, "on every screen");
  ASSERT_TRUE(key("Escape"));
  EXPECT_EQ(alerts.open().size(), 1u) << "the title's box is not shown here";
  EXPECT_FALSE(key("Escape")) << "nothing shown is left to answer";
  UIMgr::instance()->showPanel("titlePanel");
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(alerts.open().empty());
}

// The alerts are closed first, so that the refused draw key can only be due to the mode and not to
// a box over the screen.
TEST_F(GameScreenApp, KeysOfAnOffButtonOrAnotherScreenDoNothing) {
  start(RunKind::trade);
  app->engine().runFor(1.1);
  while (screen().closeTopAlert()) {
  }
  EXPECT_FALSE(key("D")) << "no draws in trade mode";
  EXPECT_EQ(run().inv.getCount(CardData::C), kTradeStartStock);
  UIMgr::instance()->showPanel("titlePanel");
  EXPECT_FALSE(key("M"));
  EXPECT_FALSE(screen().storeShown());
}

TEST_F(GameScreenApp, TheAchievementButtonOpensTheListAndEscapeClosesIt) {
  start(RunKind::normal);
  while (screen().closeTopAlert()) {
  }
  ASSERT_TRUE(app->runner().tap("//openAchievementPanel"));
  // Gives the list time to open before its visibility is checked.
  app->engine().runFor(0.4);
  ASSERT_TRUE(app->runner().expectVisible("//listObj"));
  EXPECT_FALSE(key("D")) << "the list covers the screen";
  EXPECT_EQ(run().money, 100);
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(app->runner().expectHidden("//listObj"));
  EXPECT_TRUE(key("D"));
  EXPECT_EQ(run().money, 90);
}

// The alert is raised after the list but lies under it. Escape must follow what is drawn on top,
// not which was opened last.
TEST_F(GameScreenApp, EscapeClosesTheAchievementListOverAnAlertBeforeTheAlertUnderIt) {
  start(RunKind::normal);
  while (screen().closeTopAlert()) {
  }
  ASSERT_TRUE(app->runner().tap("//openAchievementPanel"));
  app->engine().runFor(0.4);
  screen().alert("raised under the list");
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(app->runner().expectHidden("//listObj")) << "the list is drawn on top";
  EXPECT_EQ(screen().openAlerts().size(), 1u);
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(screen().openAlerts().empty());
}

struct LeaveCase {
  std::string name;
  engine::AppNotice notice;
};

class GameScreenLeaves : public GameScreenApp, public ::testing::WithParamInterface<LeaveCase> {};

// Two forced draws at 10 each take the money from 100 to 80 and leave 2 FOOD, the numbers looked
// for after the restart.
TEST_P(GameScreenLeaves, TheRunIsSavedAndReopensAsItWas) {
  start(RunKind::normal);
  while (screen().closeTopAlert()) {
  }
  force(CardData::FOOD);
  screen().drawCard();
  screen().drawCard();
  // Shows that drawing alone writes no save, so the one found next comes from the notice.
  ASSERT_FALSE(PlayerData::hasSaveData());
  app->engine().notify(GetParam().notice);
  ASSERT_TRUE(PlayerData::hasSaveData());
  // Killed now, the next start finds the run as it was.
  app.reset();
  fresh.restart();
  ASSERT_TRUE(continueRun(RunKind::normal).ok());
  EXPECT_EQ(run().money, 80);
  EXPECT_EQ(run().inv.getCount(CardData::FOOD), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, GameScreenLeaves,
    ::testing::Values(LeaveCase{"Background", engine::AppNotice::background},
                      LeaveCase{"Quit", engine::AppNotice::quit},
                      LeaveCase{"Terminating", engine::AppNotice::terminating}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// Covers two separate reasons not to save. The second half must go back to the game screen first,
// or its check would pass merely because the title is showing.
TEST_F(GameScreenApp, NothingIsSavedOffTheGameScreenOrForADeadCastaway) {
  start(RunKind::normal);
  UIMgr::instance()->showPanel("titlePanel");
  app->engine().notify(engine::AppNotice::background);
  EXPECT_FALSE(PlayerData::hasSaveData());
  app->engine().notify(engine::AppNotice::foreground);
  UIMgr::instance()->showPanel("gamePanel");
  run().isDie = true;
  app->engine().notify(engine::AppNotice::background);
  EXPECT_FALSE(PlayerData::hasSaveData());
}

}  // namespace
}  // namespace castaway
