// The game screen's menu and the first run's coach marks in the whole app,
// and the title's question before a new run would replace a saved one:
// the way back to the title during a run (saved first, offered again), the
// moments the menu stays shut, the settings and "how to play" from it, and
// which profiles are taught, across program starts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/launch/game_app.h"
#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "profile/gdata.h"
#include "profile/player_settings.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/meta/ui_title_panel.h"
#include "screens/run/alert_stack.h"
#include "screens/run/coach_marks.h"
#include "screens/run/game_menu_seam.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

class GameMenuApp : public ::testing::Test {
 public:
  GameMenuApp() { game().localization().loadShipped(); }

  // A new program start on the same saves.
  void restart() {
    app.reset();
    fresh.restart();
    game().localization().loadShipped();
  }

  // The app on the title, or on a new run of the kind with its start-up
  // alerts closed.
  GameApp& start(std::optional<RunKind> kind = std::nullopt) {
    LaunchOptions options;
    options.mode = RunMode::headless;
    options.newRun = kind;
    app = std::make_unique<GameApp>(options, out, err);
    EXPECT_TRUE(app->start());
    app->skipLogos();
    if (kind) {
      app->engine().runFor(1.1);  // the mode alerts come a moment after the screen
      while (stack().answerTop()) {
      }
    }
    return *app;
  }
  // A profile that has seen the coach marks.
  void seen() { PlayerSettings::instance().setCoachMarksSeen(true); }
  UIGameMain& screen() { return *UIMgr::instance()->gameMain(); }
  AlertStack& stack() { return *UIMgr::instance()->alerts(); }
  PlayerData& run() { return PlayerData::instance(); }
  std::string panel() { return UIMgr::instance()->curPanel->content()->name(); }
  bool key(std::string_view name) { return app->engine().sendKey(name); }
  bool tap(std::string_view path) { return static_cast<bool>(app->runner().tap(path)); }
  bool menuShown() { return game().get<GameMenuSeam>().shown(); }
  bool shown(std::string_view path) {
    const engine::Node* n = app->engine().scene().root().findOnTop(path);
    return n != nullptr && n->activeInHierarchy();
  }
  std::string textOf(std::string_view path) {
    const engine::Node* n = app->engine().scene().root().findOnTop(path);
    return n != nullptr && n->text() != nullptr ? n->text()->text : "<none>";
  }
  void force(int card) {
    run().cardWeight.fill(0);
    run().cardWeight[static_cast<std::size_t>(card)] = 1;
  }
  // The tags of a run file as stored now (none when there is no file).
  std::vector<TagMap::Item> file(std::string_view name) {
    SaveResult<TagMap> tags = fresh.store().readFile(name);
    return tags ? tags.value().items() : std::vector<TagMap::Item>{};
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<GameApp> app;
};

// ---- The menu ----

class MenuWays : public GameMenuApp, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(MenuWays, OpenTheMenuWhichCoversTheScreenAndEscapeClosesIt) {
  seen();
  start(RunKind::normal);
  const std::string_view way = GetParam();
  ASSERT_TRUE(way == "button" ? tap("//openMenu") : key(way));
  ASSERT_TRUE(menuShown());
  EXPECT_FALSE(key("D")) << "the screen's keys wait while the menu is open";
  EXPECT_FALSE(tap("//actDraw")) << "and so do its buttons";
  EXPECT_EQ(run().money, 100);
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(menuShown());
  EXPECT_TRUE(tap("//actDraw"));
  EXPECT_EQ(run().money, 90);
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuWays, ::testing::Values("button", "Escape", "AC_Back"),
                         [](const auto& info) {
                           std::string name(info.param);
                           for (char& c : name) c = c == '_' ? 'X' : c;
                           return name;
                         });

// Escape's order: alerts first, then the market, the achievement list, and
// only then the menu, which the next Escape closes; the settings opened from
// the menu close before it.
TEST_F(GameMenuApp, EscapeClosesWhatIsOpenBeforeItOpensTheMenu) {
  seen();
  start(RunKind::normal);
  ASSERT_TRUE(key("M"));
  screen().alert("over the market");
  ASSERT_TRUE(key("Escape"));
  EXPECT_TRUE(screen().storeShown()) << "the alert went first";
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(screen().storeShown());
  EXPECT_FALSE(menuShown());
  ASSERT_TRUE(tap("//openAchievementPanel"));
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(menuShown()) << "the list went first";
  ASSERT_TRUE(key("Escape"));
  ASSERT_TRUE(menuShown());
  ASSERT_TRUE(tap("//gameMenu/body/openSettings"));
  ASSERT_TRUE(shown("//gameMenu/settingsPanel"));
  ASSERT_TRUE(key("AC_Back"));
  EXPECT_FALSE(shown("//gameMenu/settingsPanel"));
  EXPECT_TRUE(menuShown()) << "back from the settings to the menu";
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(menuShown());
}

// The moments the run cannot be left: the menu stays shut, by its button
// and by the keys.
struct ShutCase {
  std::string name;
  std::function<void(GameMenuApp&)> bring;
};

void PrintTo(const ShutCase& c, std::ostream* out) {
  *out << c.name;
}

class MenuStaysShut : public GameMenuApp, public ::testing::WithParamInterface<ShutCase> {};

TEST_P(MenuStaysShut, NeitherItsButtonNorTheKeysOpenIt) {
  seen();
  start(RunKind::normal);
  GetParam().bring(*this);
  screen().openMenu();
  EXPECT_FALSE(menuShown());
  key("Escape");
  key("AC_Back");
  EXPECT_FALSE(menuShown());
  EXPECT_FALSE(screen().menuMayOpen());
}

INSTANTIATE_TEST_SUITE_P(Moments, MenuStaysShut,
                         ::testing::Values(ShutCase{"DuringTheNight",
                                                    [](GameMenuApp& t) {
                                                      t.screen().nextDay();
                                                      t.app->engine().runFor(1.0);
                                                    }},
                                           ShutCase{"InTheFatalSsrsThreeSeconds",
                                                    [](GameMenuApp& t) {
                                                      t.run().mind = 10;
                                                      t.run().mindState =
                                                          PlayerData::eMindState::crazy;
                                                      t.force(CardData::SSR);
                                                      t.screen().drawCard();
                                                      t.app->engine().runFor(2.0);
                                                    }},
                                           ShutCase{"WhileTheRescueIsOnItsWay",
                                                    [](GameMenuApp& t) {
                                                      t.run().inv.Add(CardData::SSR, 99);
                                                      t.force(CardData::SSR);
                                                      t.screen().drawCard();
                                                      t.app->engine().runFor(1.0);
                                                    }},
                                           ShutCase{"ForADeadCastaway",
                                                    [](GameMenuApp& t) { t.run().isDie = true; }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GameMenuApp, AnSsrThatDoesNotRescueLeavesTheMenuFree) {
  seen();
  start(RunKind::normal);
  force(CardData::SSR);
  screen().drawCard();
  EXPECT_TRUE(screen().menuMayOpen()) << "one SSR of a hundred";
}

// Back to the title saves the run first, and the title offers it again:
// Continue for a normal run, its question for a hard or survival one.
struct LeaveCase {
  RunKind kind;
  std::string_view file;
  std::string_view entry;    // the title's button that offers the run
  std::string_view offered;  // what it shows: the game screen, or a question
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
  *out << runKindName(c.kind);
}

class BackToTheTitle : public GameMenuApp, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BackToTheTitle, SavesTheRunAndTheTitleOffersItAsItWas) {
  const LeaveCase& c = GetParam();
  seen();
  start(c.kind);
  ASSERT_TRUE(tap("//actDraw"));
  const int money = run().money;
  ASSERT_FALSE(fresh.store().fileExists(c.file));
  ASSERT_TRUE(tap("//openMenu"));
  ASSERT_TRUE(tap("//gameMenu/body/backToTitle"));
  EXPECT_EQ(panel(), "titlePanel");
  EXPECT_FALSE(menuShown());
  ASSERT_TRUE(fresh.store().fileExists(c.file));
  app->engine().runFor(0.6);
  ASSERT_TRUE(tap(c.entry));
  if (c.offered != "gamePanel") {
    ASSERT_TRUE(shown(c.offered));
    ASSERT_TRUE(tap(std::string(c.offered) + "/body/" +
                    (c.kind == RunKind::hard ? "hardModeContinue" : "surviveModeContinue")));
  }
  EXPECT_EQ(panel(), "gamePanel");
  EXPECT_EQ(run().money, money) << "the run as it was left";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BackToTheTitle,
    ::testing::Values(LeaveCase{RunKind::normal, PlayerData::FILE_NORMAL, "//continueBtnObj",
                                "gamePanel"},
                      LeaveCase{RunKind::hard, PlayerData::FILE_HARD, "//enterHardMode",
                                "//hardModeConfirmDialog"},
                      LeaveCase{RunKind::survive, PlayerData::FILE_SURVIVE, "//enterSurviveMode",
                                "//surviveModeConfirmDialog"}),
    [](const auto& info) { return std::string(runKindName(info.param.kind)); });

TEST_F(GameMenuApp, ARunThatKeepsNoFileAsksBeforeLeavingEndsIt) {
  for (const RunKind kind : {RunKind::trade, RunKind::combo100}) {
    SCOPED_TRACE(std::string(runKindName(kind)));
    restart();
    start(kind);
    ASSERT_TRUE(tap("//openMenu"));
    ASSERT_TRUE(tap("//gameMenu/body/backToTitle"));
    ASSERT_EQ(stack().openOf(&screen()).size(), 1u) << "asked first";
    EXPECT_EQ(textOf("//questionPrb/content/info"), tr("leave_unsaved"));
    ASSERT_TRUE(key("Escape")) << "the back key stays";
    EXPECT_EQ(panel(), "gamePanel");
    ASSERT_TRUE(tap("//gameMenu/body/backToTitle"));
    ASSERT_TRUE(tap("//questionPrb/content/yes"));
    EXPECT_EQ(panel(), "titlePanel");
    EXPECT_FALSE(PlayerData::runFileName().has_value());
  }
}

TEST_F(GameMenuApp, ADeadCastawayIsNeverSavedOnTheWayToTheTitle) {
  seen();
  start(RunKind::normal);
  run().isDie = true;
  screen().leaveToTitle();
  EXPECT_EQ(panel(), "titlePanel");
  EXPECT_FALSE(fresh.store().fileExists(PlayerData::FILE_NORMAL));
}

TEST_F(GameMenuApp, TheMenusSettingsChangeTheLanguageOfTheWholeScreen) {
  seen();
  start(RunKind::normal);
  ASSERT_TRUE(tap("//openMenu"));
  ASSERT_TRUE(tap("//gameMenu/body/openSettings"));
  ASSERT_TRUE(tap("//gameMenu/settingsPanel/body/langJapanese"));
  ASSERT_TRUE(tap("//gameMenu/settingsPanel/body/closeBtn"));
  EXPECT_EQ(textOf("//gameMenu/body/heading"), "メニュー");
  EXPECT_NE(textOf("//invObj/t0").find("Cカード"), std::string::npos) << textOf("//invObj/t0");
  EXPECT_EQ(textOf("//mindStateTxt"), tr("normal"));
  EXPECT_EQ(PlayerSettings::instance().language(), "Japanese");
}

TEST_F(GameMenuApp, HowToPlayShowsTheCoachMarksAgainFromTheFirst) {
  seen();
  start(RunKind::survive);
  ASSERT_TRUE(tap("//openMenu"));
  ASSERT_TRUE(tap("//gameMenu/body/howToPlay"));
  EXPECT_FALSE(menuShown());
  const CoachMarks& coach = screen().coachMarks();
  ASSERT_TRUE(coach.shown());
  EXPECT_EQ(coach.current(), 0u);
  ASSERT_TRUE(key("Escape")) << "the back key skips them";
  EXPECT_FALSE(coach.shown());
  EXPECT_FALSE(menuShown());
}

// ---- The coach marks across program starts ----

TEST_F(GameMenuApp, ANewProfileIsTaughtOnceAndNeverAgainAfterASkip) {
  start(RunKind::normal);
  ASSERT_TRUE(screen().coachMarks().shown());
  EXPECT_FALSE(key("D")) << "the screen's keys wait for the marks";
  ASSERT_TRUE(tap("//coachMarks/card/skip"));
  EXPECT_FALSE(screen().coachMarks().shown());
  GData::addMoney(1.0f);  // the profile is no longer new at the next start
  restart();
  start(RunKind::normal);
  EXPECT_FALSE(screen().coachMarks().shown());
}

TEST_F(GameMenuApp, ANewPlayerWhoLeavesHalfwayIsTaughtAgainAtTheNextStart) {
  start(RunKind::normal);
  ASSERT_TRUE(tap("//coachMarks/tapAnywhere"));
  GData::addMoney(1.0f);
  restart();
  start(RunKind::normal);
  ASSERT_FALSE(GData::newUser());
  ASSERT_TRUE(screen().coachMarks().shown());
  EXPECT_EQ(screen().coachMarks().current(), 0u);
}

TEST_F(GameMenuApp, AReturningProfileWithoutTheEntryIsNotTaughtAtEveryStart) {
  GData::initMoney();
  GData::addMoney(5.0f);  // a balance: a profile from before the marks
  restart();
  start(RunKind::normal);
  ASSERT_FALSE(GData::newUser());
  EXPECT_FALSE(screen().coachMarks().shown());
}

// ---- The title's question before a saved run is replaced ----

TEST_F(GameMenuApp, NewGameAsksBeforeItReplacesASavedRunAndEachAnswerDoesWhatItSays) {
  seen();
  start(RunKind::normal);
  ASSERT_TRUE(tap("//actDraw"));
  const int money = run().money;
  ASSERT_TRUE(tap("//openMenu"));
  ASSERT_TRUE(tap("//gameMenu/body/backToTitle"));
  const std::vector<TagMap::Item> saved = file(PlayerData::FILE_NORMAL);
  ASSERT_FALSE(saved.empty());
  app->engine().runFor(0.6);

  // The back key continues it.
  ASSERT_TRUE(tap("//newGameBtn"));
  EXPECT_EQ(panel(), "titlePanel");
  EXPECT_EQ(textOf("//questionPrb/content/info"), tr("normal_confirm"));
  EXPECT_EQ(textOf("//questionPrb/content/yes/label"), tr("btn_start_again"));
  EXPECT_EQ(textOf("//questionPrb/content/no/label"), tr("btn_continue_run"));
  ASSERT_TRUE(key("Escape"));
  EXPECT_EQ(panel(), "gamePanel");
  EXPECT_EQ(run().money, money);

  // Start again: the opening of a new run.
  ASSERT_TRUE(tap("//openMenu"));
  ASSERT_TRUE(tap("//gameMenu/body/backToTitle"));
  app->engine().runFor(0.6);
  ASSERT_TRUE(tap("//newGameBtn"));
  ASSERT_TRUE(tap("//questionPrb/content/yes"));
  EXPECT_EQ(panel(), "openningPanel");
  EXPECT_EQ(run().money, 100);
  EXPECT_EQ(run().days, 1);
}

// Every entry, with every kind of run saved: none replaces a saved run
// without asking first (the trade and hundred-draw runs keep no file, and
// leave the others alone).
TEST_F(GameMenuApp, NoEntryReplacesASavedRunWithoutAsking) {
  seen();
  for (const RunKind kind : {RunKind::normal, RunKind::hard, RunKind::survive}) {
    PlayerData& saved = startNewRun(kind);
    saved.money = 77;
    ASSERT_TRUE(saved.save());
  }
  GData::addMoney(10.0f);  // the paid entries' fees
  struct Entry {
    std::string_view button;
    std::string_view asks;  // the question or dialog shown; empty: none (no file to replace)
  };
  const Entry entries[] = {{"//newGameBtn", "//questionPrb"},
                           {"//enterHardMode", "//hardModeConfirmDialog"},
                           {"//enterSurviveMode", "//surviveModeConfirmDialog"},
                           {"//challengePanel/body/enterTradeMode", ""},
                           {"//challengePanel/body/enterCombo100Mode", ""}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(std::string(e.button));
    const auto before = [this] {
      std::vector<std::vector<TagMap::Item>> files;
      for (const auto name :
           {PlayerData::FILE_NORMAL, PlayerData::FILE_HARD, PlayerData::FILE_SURVIVE}) {
        files.push_back(file(name));
      }
      return files;
    };
    const auto files = before();
    restart();
    start();
    app->engine().runFor(1.0);
    while (stack().answerTop()) {
    }
    if (e.button.starts_with("//challengePanel")) UIMgr::instance()->titlePanel()->showChallenge();
    app->engine().runFor(0.5);
    ASSERT_TRUE(tap(e.button));
    if (!e.asks.empty()) {
      EXPECT_TRUE(shown(e.asks));
      EXPECT_EQ(panel(), "titlePanel");
    }
    // Whatever comes next, the app going to the background saves what is
    // shown: a saved run of another kind is never written over.
    app->engine().notify(engine::AppNotice::background);
    EXPECT_EQ(before(), files);
  }
}

}  // namespace
}  // namespace castaway
