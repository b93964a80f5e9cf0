// The title on the shipped layouts: its first start for a new and a
// returning player, every mode entry with its sounds, the paid modes, the
// dialogs, the refresh rules, the sound toggle, alerts, the sign-in, the
// notice of saved parts that could not be read, and the settings panel.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/core/paths.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"
#include "platform/engine/slider.h"
#include "platform/reporting/account_service.h"
#include "platform/reporting/analytics_sink.h"
#include "platform/reporting/tap_sdk_wrap.h"
#include "platform/save/forwarding_save_store.h"
#include "platform/save/memory_save_store.h"
#include "platform/save/session_save_store.h"
#include "platform/time/motion_scale.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "profile/player_settings.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/meta/ui_title_panel.h"
#include "screens/run/alert_stack.h"
#include "screens/run/main_scene.h"
#include "screens/run/ui_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "support/log_capture.h"
#include "support/screens/main_scene_test.h"
#include "support/temp_dir.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::playFor;

// One installation of the game: a store that outlives program starts, a
// hand-moved clock, an analytics file, and the main scene on the shipped
// layouts with a silent sound player. Each launch() is a program start.
class TitleTest : public ::testing::Test {
 protected:
  // Member destruction alone would not call SoundMgr::destroy(), which stop() does while the
  // context is still there. The store is declared before the context, so it also outlives it here.
  ~TitleTest() override { stop(); }

  // A new program start on the same saved data, `days` after the last one.
  void launch(int days = 0) {
    // The previous start is taken down completely before a new context is made, so the two are
    // never current together. What carries over is the fixture's own store, analytics file and
    // date.
    stop();
    // The time moves on by whole days: launch(1) adds 86400 seconds' worth of ticks and launch(0)
    // keeps the same moment. Starting the product with a 64-bit value keeps the multiplication
    // from overflowing an int.
    now_ = LocalDateTime::fromTicks(now_.ticks + std::int64_t{days} * 86400 * kTicksPerSecond);
    GameContext::Services services;
    // The context owns what it gets here, so it is handed a wrapper around the fixture's store;
    // the saved data then survives the end of the context. A makeStore set by a test replaces that
    // store for the launch.
    services.store = makeStore ? makeStore() : std::make_unique<ForwardingSaveStore>(store);
    services.clock = std::make_unique<ManualClock>(now_);
    services.settings.applyFile(paths::assetsDir() + "/settings.json");
    // Applied after the shipped file, so a key set by a test wins over the shipped value.
    services.settings.apply(settingsOverride);
    services.analytics = std::make_shared<AnalyticsSink>(folder.file("analytics.jsonl"));
    context_ = std::make_unique<GameContext>(std::move(services));
    // Makes the new context the current game; prepare() needs this, as the scene it builds works
    // on the current game.
    scope_ = std::make_unique<ScopedGame>(*context_);
    prepare();
  }
  // The store is ready: make the scene (the title starts in it).
  void prepare() {
    testing::prepareShippedScreens();
    scene_ = std::make_unique<engine::Scene>();
    loader_ = std::make_unique<engine::LayoutLoader>();
    // MainScene is given the scene and the loader by reference, so both are made before it and
    // released after it in stop().
    main_ = std::make_unique<MainScene>(*scene_, *loader_, scene_->root());
    ASSERT_TRUE(main_->ok()) << main_->report();
  }
  // Between launch() and prepare(): the installation before the game starts.
  void beginInstall() {
    // Ends a running start first, so a test may write saved state between two launches. No scene
    // is built, and settingsOverride, makeStore and the analytics file are not used, so the writes
    // go to the fixture's store.
    stop();
    GameContext::Services services;
    services.store = std::make_unique<ForwardingSaveStore>(store);
    services.clock = std::make_unique<ManualClock>(now_);
    services.settings.applyFile(paths::assetsDir() + "/settings.json");
    context_ = std::make_unique<GameContext>(std::move(services));
    scope_ = std::make_unique<ScopedGame>(*context_);
  }
  // The order matters: the main scene goes before the scene and loader it refers to, the sound
  // manager while the game is still current, and the scope before its context. A second call does
  // nothing, since the pointers are empty and the context test fails first.
  void stop() {
    main_.reset();
    scene_.reset();
    loader_.reset();
    if (context_ != nullptr && SoundMgr::instance() != nullptr) SoundMgr::destroy();
    scope_.reset();
    context_.reset();
  }

  // Saved state written as the game writes it, before a launch.
  void writeFatesand(float balance) {
    // Adds to the balance already in the store, so on a fresh store the balance is the argument
    // itself. Having the entry at all is what makes the next launch that of a returning player.
    beginInstall();
    GData::addMoney(balance);
  }
  void writeRunFile(RunKind kind) {
    beginInstall();
    // The run is set up in full and then saved to the file of its kind. The installation stays
    // current afterwards, so a test can go on changing the run and save it again before launch().
    PlayerData& run = startNewRun(kind);
    ASSERT_TRUE(run.save());
  }
  void writeWinMark(int mark) {
    beginInstall();
    // Written straight to the store as a 32-bit integer, without playing a run to its end.
    ASSERT_TRUE(game().store().writeEntry(GData::kWinMark, std::int32_t{mark}, {}));
  }

  UITitlePanel& title() { return *UIMgr::instance()->titlePanel(); }
  // A missing path fails the test with its name but still returns a node, the root, so the
  // caller's reference stays valid and the remaining checks can run.
  engine::Node& at(std::string_view path) {
    engine::Node* n = scene_->find(path);
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr ? *n : scene_->root();
  }
  // True when the node and its ancestors are active. A path that finds nothing counts as not
  // shown, just like a node inside a hidden panel.
  bool shown(std::string_view path) {
    const engine::Node* n = scene_->find(path);
    return n != nullptr && n->activeInHierarchy();
  }
  bool tap(std::string_view path) { return engine::press(*scene_, at(path).id()); }
  // The layout name of the current panel, such as "gamePanel"; empty while there is no panel or it
  // has no content.
  std::string current() {
    I_UIPanel* panel = UIMgr::instance()->curPanel;
    return panel != nullptr && panel->content() != nullptr ? panel->content()->name() : "";
  }
  // The title's alerts, newest last, by their text.
  std::vector<std::string> alerts() {
    // The stack is asked for the boxes that belong to the title. A box without a text adds "?"
    // instead of being skipped, so the size of the result still equals the number of open boxes.
    std::vector<std::string> texts;
    for (const engine::NodeId id : main_->alerts().openOf(&title())) {
      const engine::Node* info = scene_->find(id)->find("content/info");
      texts.push_back(info != nullptr && info->text() != nullptr ? info->text()->text : "?");
    }
    return texts;
  }
  AlertStack& alertStack() { return main_->alerts(); }
  // Needs the id of a box that is still in the scene, such as one just taken from
  // alertStack().open().
  engine::Node& box(engine::NodeId id) { return *scene_->find(id); }
  // What a script's `tap` finds for a path: the node on top of that name.
  bool tapOnTop(std::string_view path) {
    const engine::Node* n = scene_->root().findOnTop(path);
    return n != nullptr && engine::press(*scene_, n->id());
  }
  // Presses the OK of each of the title's alerts, newest first.
  void answerAlerts() {
    // The call does the work and reports whether there was an alert to answer, so the loop ends
    // when none is left. An alert raised by an answered one's action is answered too.
    while (main_->alerts().answerTopOf(&title())) {
    }
  }
  // Button clicks started since the last call.
  int clicks() {
    // Counting also stops the player, so a click is counted once: after one tap the first call
    // gives 1 and the next gives 0. Tests call it without using the result to discard the clicks
    // made so far.
    int n = 0;
    for (const auto& player : SoundMgr::instance()->eftPlayers) {
      if (player->isPlaying() && player->clip() != nullptr && player->clip()->name == sfx::BTN) {
        ++n;
        player->stop();
      }
    }
    return n;
  }
  // The whole file as one string, for searching; a file that does not exist reads as an empty
  // string.
  std::string analytics() {
    std::ifstream in(folder.file("analytics.jsonl"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempDir folder;
  testing::LogCapture log;
  MemorySaveStore store;
  // Keys laid over the shipped settings at each launch (the --settings file).
  nlohmann::json settingsOverride = nlohmann::json::object();
  // Another store for a launch (a device that refuses every write).
  std::function<std::unique_ptr<SaveStore>()> makeStore;

 private:
  // The date is fixed, so the results do not depend on the day the tests run. Starting at nine in
  // the morning keeps the few seconds a test plays far from midnight; a new day comes from
  // launch(days).
  LocalDateTime now_ = LocalDateTime::fromCivil(2026, 3, 5, 9);
  std::unique_ptr<GameContext> context_;
  std::unique_ptr<ScopedGame> scope_;
  std::unique_ptr<engine::LayoutLoader> loader_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<MainScene> main_;
};

// A profile without a fatesand entry: nothing a returning player gets.
TEST_F(TitleTest, ANewPlayerGetsNoBonusNoAnalyticsNoMoreGamesAndNoFateGearUntilItIsOpened) {
  launch();
  // The daily gift of a returning player comes within the first 0.6 seconds, so after two seconds
  // its absence is certain.
  playFor(2.0);
  EXPECT_TRUE(GData::newUser());
  EXPECT_TRUE(alerts().empty());
  EXPECT_FLOAT_EQ(GData::money(), 0.0f);
  EXPECT_EQ(analytics().find("\"player\""), std::string::npos);
  EXPECT_FALSE(shown("//titlePanel/moreGames"));
  EXPECT_FALSE(shown("//btnGroup/fateGearBtn"));
  EXPECT_TRUE(shown("//btnGroup/newGameBtn")) << "new game first";
  EXPECT_FALSE(shown("//btnGroup/continueBtnObj")) << "nothing to continue";
  EXPECT_FALSE(shown("//titlePanel/leaderboardBtn"));
  EXPECT_EQ(at("//titlePanel/versionTxt").text()->text, "v1.43");

  // The fate gear screen, once made, marks the profile; from then on the
  // button shows whenever the title does.
  title().openFateGear();
  EXPECT_TRUE(GData::isOpenFateGear());
  UIMgr::instance()->showPanel("rankPanel");
  UIMgr::instance()->showPanel("titlePanel");
  EXPECT_TRUE(shown("//btnGroup/fateGearBtn"));
}

TEST_F(TitleTest, AReturningPlayerGetsTheDailyBonusOnlyOnTheFirstLaunchOfADay) {
  writeFatesand(1.0f);
  // The button for more games needs both a returning player and an address, so the address is
  // supplied here; the shipped settings have none.
  settingsOverride = {{"moreGamesPage", "https://games.example"}};
  launch();
  EXPECT_FALSE(GData::newUser());
  EXPECT_TRUE(shown("//titlePanel/moreGames"));
  EXPECT_TRUE(shown("//btnGroup/fateGearBtn"));
  EXPECT_NE(analytics().find(R"("event":"player","values":{"dead":0,"maxday":0})"),
            std::string::npos)
      << analytics();
  // The two steps enclose the moment of the gift: nothing at 0.4 seconds, the alert by 0.6.
  playFor(0.4);
  EXPECT_TRUE(alerts().empty()) << "half a second after the start";
  playFor(0.2);
  ASSERT_EQ(alerts(), (std::vector<std::string>{"Daily gift: 10 fatesand!"}));
  EXPECT_FLOAT_EQ(GData::money(), 11.0f) << "gear daily value 0, plus 10";

  // Both the balance and the day of the last gift have to come out of the store, since the context
  // is new. The balance therefore stays at 11 today and becomes 11 + 10 = 21 tomorrow.
  launch();  // later the same day
  playFor(2.0);
  EXPECT_TRUE(alerts().empty());
  EXPECT_FLOAT_EQ(GData::money(), 11.0f);

  launch(1);  // the next day
  playFor(1.0);
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_FLOAT_EQ(GData::money(), 21.0f);
}

// One attempt to enter a paid mode: the balance before it, whether the fee can be paid, and the
// balance left. A refused entry leaves the balance as it was, so there `left` equals `balance`.
struct PaidCase {
  const char* name;
  RunKind kind;
  float balance;
  bool allowed;
  float left;
};

class PaidModes : public TitleTest, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(PaidModes, TheFeeIsPaidAtExactlyItsPriceAndRefusedBelowWithTheClickAndNothingChanged) {
  const PaidCase& c = GetParam();
  writeWinMark(1);  // the challenges show after a first victory
  // Both helpers begin a new installation on the same store, so the win mark written before is
  // still there at launch.
  writeFatesand(c.balance);
  launch();
  // Long enough for the daily gift to arrive. Its alert is answered so that the list of alerts
  // checked at the end can hold nothing but the refusal.
  playFor(1.0);
  answerAlerts();
  // Undo the day's bonus so the balance is the case's own.
  GData::addMoney(c.balance - GData::money());
  clicks();
  ASSERT_TRUE(shown("//btnGroup/challengeBtn"));
  ASSERT_TRUE(tap("//btnGroup/challengeBtn"));
  EXPECT_EQ(clicks(), 1);
  // Values set beforehand to show which fields an entry writes: a paid entry replaces the mode and
  // leaves the day limit, a refused one leaves both.
  GData::gameMode() = eGameMode::survive;
  GData::limitDay() = 60;
  // The cases use two kinds of run, so whatever is not trade takes the path of the hundred-draw
  // mode.
  const std::string path = c.kind == RunKind::trade ? "//challengePanel/body/enterTradeMode"
                                                    : "//challengePanel/body/enterCombo100Mode";
  ASSERT_TRUE(tap(path));
  EXPECT_EQ(clicks(), 1) << "the click plays either way";
  // Compared with a tolerance, because adding and removing the gift can leave a rounding error in
  // balances such as 1.9.
  EXPECT_NEAR(GData::money(), c.left, 1e-5);
  if (c.allowed) {
    EXPECT_EQ(current(), "gamePanel");
    EXPECT_EQ(GData::gameMode(), modeEntry(c.kind).gameMode);
    EXPECT_EQ(GData::limitDay(), 60) << "left as it was";
    // A paid entry also completes the achievement that belongs to its mode; the reporter names it,
    // so the test does not repeat the id.
    const AchievementData* unlocked =
        AchievementMgr::instance().dumpData().find(Reporter::entryAchievement(c.kind));
    ASSERT_NE(unlocked, nullptr);
    EXPECT_TRUE(unlocked->complete());
    EXPECT_TRUE(alerts().empty());
  } else {
    EXPECT_EQ(current(), "titlePanel");
    EXPECT_EQ(GData::gameMode(), eGameMode::survive) << "mode fields unchanged";
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Not enough fatesand."}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fees, PaidModes,
    ::testing::Values(PaidCase{"TradeAtExactly2", RunKind::trade, 2.0f, true, 0.0f},
                      PaidCase{"TradeAt1Point9", RunKind::trade, 1.9f, false, 1.9f},
                      PaidCase{"Combo100AtExactly3", RunKind::combo100, 3.0f, true, 0.0f},
                      PaidCase{"Combo100At2Point9", RunKind::combo100, 2.9f, false, 2.9f},
                      PaidCase{"TradeWithPlenty", RunKind::trade, 12.5f, true, 10.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleTest, ATradeRunHoldsTenOfEveryCardButTheSsrWhenTheGameScreenFirstShowsIt) {
  writeFatesand(2.0f);
  launch();
  std::vector<std::int32_t> counts;
  // Called directly, so no win mark is needed to reach the button. No time has been played either,
  // so the balance is still the bare fee, without a gift.
  title().enterTradeMode();
  ASSERT_EQ(current(), "gamePanel");
  // The counts are collected in order of card id and compared as one list. This also fixes the
  // number of cards at twelve and the place of the card with none, id 5.
  for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
    counts.push_back(PlayerData::instance().inv.getCount(id));
  }
  EXPECT_EQ(counts, (std::vector<std::int32_t>{10, 10, 10, 10, 10, 0, 10, 10, 10, 10, 10, 10}));
}

// Which saved runs show the continue button, and what the two dialogs do.
struct SavedCase {
  const char* name;
  std::vector<RunKind> files;
  bool continueShown;
};

class SavedRuns : public TitleTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedRuns, ContinueShowsExactlyWhenANormalRunIsSaved) {
  // The calls add up: the store is kept between installations, so the last case has three run
  // files side by side. Hard and survive runs are offered in their own dialogs and must not bring
  // up the continue button.
  for (const RunKind kind : GetParam().files) writeRunFile(kind);
  launch();
  EXPECT_EQ(shown("//btnGroup/continueBtnObj"), GetParam().continueShown);
  EXPECT_TRUE(shown("//btnGroup/newGameBtn"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedRuns,
    ::testing::Values(SavedCase{"None", {}, false}, SavedCase{"Normal", {RunKind::normal}, true},
                      SavedCase{"OnlyHard", {RunKind::hard}, false},
                      SavedCase{"OnlySurvive", {RunKind::survive}, false},
                      SavedCase{"HardAndSurvive", {RunKind::hard, RunKind::survive}, false},
                      SavedCase{
                          "AllThree", {RunKind::normal, RunKind::hard, RunKind::survive}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One way through a confirm dialog: the button that opens it, the dialog, the choice pressed in
// it, and the clicks expected at both steps.
struct DialogCase {
  const char* name;
  RunKind kind;
  const char* entry;
  const char* dialog;
  const char* choice;
  int entryClicks;   // when the dialog opens
  int choiceClicks;  // when a choice is made
};

class ConfirmDialogs : public TitleTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ConfirmDialogs, OpenWithTheirSoundsAndEachChoiceHidesThem) {
  const DialogCase& c = GetParam();
  // The dialog appears because a run of this kind is saved; without one the entry starts a run at
  // once.
  writeRunFile(c.kind);
  launch();
  clicks();
  ASSERT_TRUE(tap(std::string("//btnGroup/") + c.entry));
  EXPECT_TRUE(shown(std::string("//titlePanel/") + c.dialog));
  EXPECT_EQ(current(), "titlePanel");
  EXPECT_EQ(clicks(), c.entryClicks);
  ASSERT_TRUE(tap(std::string("//") + c.dialog + "/body/" + c.choice));
  EXPECT_FALSE(shown(std::string("//titlePanel/") + c.dialog));
  EXPECT_EQ(clicks(), c.choiceClicks);
  EXPECT_EQ(current(), "gamePanel");
  // A continued run is the saved one (day 1 after its set-up); a new one
  // is set up afresh. Either way it is a run with needs, not a blank state.
  EXPECT_GT(PlayerData::instance().hp, 0);
  EXPECT_EQ(GData::gameMode(), modeEntry(c.kind).gameMode);
  // The hard mode is also recognised by its flag and its limit of 60 days, which have to be set
  // whether the run is continued or new.
  if (c.kind == RunKind::hard) {
    EXPECT_TRUE(GData::isHardMode());
    EXPECT_EQ(GData::limitDay(), 60);
  }
}

// The two modes click at opposite moments: hard opens its dialog silently and clicks on the
// choice, survive clicks on opening and is silent on the choice. Either way the player hears one
// click.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ConfirmDialogs,
    ::testing::Values(DialogCase{"HardContinue", RunKind::hard, "enterHardMode",
                                 "hardModeConfirmDialog", "hardModeContinue", 0, 1},
                      DialogCase{"HardNewGame", RunKind::hard, "enterHardMode",
                                 "hardModeConfirmDialog", "hardModeNewGame", 0, 1},
                      DialogCase{"SurviveContinue", RunKind::survive, "enterSurviveMode",
                                 "surviveModeConfirmDialog", "surviveModeContinue", 1, 0},
                      DialogCase{"SurviveNewGame", RunKind::survive, "enterSurviveMode",
                                 "surviveModeConfirmDialog", "surviveModeNewGame", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleTest, EntriesWithoutASavedRunStartAtOnceAndNewGameGoesThroughTheOpening) {
  launch();
  clicks();
  title().enterHardMode();
  EXPECT_EQ(current(), "gamePanel");
  EXPECT_EQ(clicks(), 1);
  // The title has to be current again before the next entry. The game fields are left as the hard
  // run set them, and the checks below depend on that.
  UIMgr::instance()->showPanel("titlePanel");
  title().enterSurviveMode();
  EXPECT_EQ(current(), "gamePanel");
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(GData::isHardMode()) << "survive leaves the hard flag of the last entry";
  EXPECT_EQ(GData::limitDay(), 60);
  // With the hard flag still set, the file name must be decided by survive first; otherwise the
  // survive run would be saved over the hard one.
  EXPECT_EQ(PlayerData::runFileName(), PlayerData::FILE_SURVIVE) << "survive is tested first";
  UIMgr::instance()->showPanel("titlePanel");
  // Unlike survive, a new normal game clears what the earlier entry left: the hard flag goes and
  // the limit changes from 60 days to 365.
  title().newGameBtn();
  EXPECT_EQ(current(), "openningPanel");
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(GData::isHardMode());
  EXPECT_EQ(GData::limitDay(), 365);
  EXPECT_EQ(PlayerData::instance().days, 1) << "a new run, set up";
}

TEST_F(TitleTest, ContinueResumesTheSavedNormalRun) {
  writeRunFile(RunKind::normal);
  // The installation made by writeRunFile() is still current, so this changes the run just saved.
  // Saving again puts the mark of 777 in the file, where the continued run must find it after
  // launch().
  PlayerData::instance().money = 777;
  ASSERT_TRUE(PlayerData::instance().save());
  launch();
  clicks();
  ASSERT_TRUE(tap("//btnGroup/continueBtnObj"));
  EXPECT_EQ(current(), "gamePanel");
  EXPECT_EQ(PlayerData::instance().money, 777);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(TitleTest, AVictoryShowsTheEndingAndChallengesAndTheWinMark2TheEmptyRock) {
  launch();
  EXPECT_FALSE(shown("//titlePanel/edBtn"));
  EXPECT_FALSE(shown("//btnGroup/challengeBtn"));
  EXPECT_EQ(at("//titlePanel/bg").image()->picture, "title_bg");
  // Writing the mark ends the running start, so the title has to be launched again to see it. Mark
  // 1 brings the two buttons and leaves the background; mark 2 changes the picture as well.
  writeWinMark(1);
  launch();
  EXPECT_TRUE(shown("//titlePanel/edBtn"));
  EXPECT_TRUE(shown("//btnGroup/challengeBtn"));
  EXPECT_EQ(at("//titlePanel/bg").image()->picture, "title_bg");
  writeWinMark(2);
  launch();
  EXPECT_EQ(at("//titlePanel/bg").image()->picture, "nopersonBg");
  EXPECT_FALSE(at("//titlePanel/bg").image()->preserveAspect);
  clicks();
  ASSERT_TRUE(tap("//titlePanel/edBtn"));
  EXPECT_EQ(current(), "WinPanel");
  EXPECT_EQ(clicks(), 0) << "the ending has its own music";
}

TEST_F(TitleTest, MutingAndUnmutingReturnBothFacesAndTheProfileToTheirFirstState) {
  launch();
  SoundMgr& sound = *SoundMgr::instance();
  EXPECT_TRUE(shown("//toggleSFX/muteOff"));
  EXPECT_FALSE(shown("//toggleSFX/muteOn"));
  clicks();
  // The state is held in two places, the sound manager and the profile, and shown by two nodes of
  // which one is visible. The checks cover them together, so that none is left behind by a toggle.
  ASSERT_TRUE(tap("//titlePanel/toggleSFX"));
  EXPECT_TRUE(sound.isMute());
  EXPECT_TRUE(GData::isMute());
  EXPECT_TRUE(shown("//toggleSFX/muteOn"));
  EXPECT_FALSE(shown("//toggleSFX/muteOff"));
  EXPECT_EQ(clicks(), 1) << "the click plays, then the sound goes";
  ASSERT_TRUE(tap("//titlePanel/toggleSFX"));
  EXPECT_FALSE(sound.isMute());
  EXPECT_FALSE(GData::isMute());
  EXPECT_TRUE(shown("//toggleSFX/muteOff"));
  EXPECT_FALSE(shown("//toggleSFX/muteOn"));
}

TEST_F(TitleTest, AlertsStackAndEachOkRunsItsActionThenRemovesOnlyItsOwnBox) {
  launch();
  std::vector<std::string> ran;
  title().alert("first");
  // The action captures the test's locals by reference, so the alert has to be answered before
  // they go out of scope, as happens below.
  title().alert("second", [&] {
    ran.push_back("act");
    // The box is still there while its action runs.
    EXPECT_EQ(alerts().size(), 2u);
  });
  ASSERT_EQ(alerts(), (std::vector<std::string>{"first", "second"}));
  // The newest box is the last in the stack. Its first child is the part that grows, so the scale
  // is read there and not on the box.
  engine::Node& top = box(alertStack().open().back());
  EXPECT_FLOAT_EQ(top.child(0)->scale().x, 0.5f) << "pops in from half its size";
  playFor(0.4);
  EXPECT_FLOAT_EQ(top.child(0)->scale().x, 1.0f);
  // Pressed through the box's own node, because the two boxes have the same name and a path alone
  // would not tell them apart.
  ASSERT_TRUE(engine::press(top.scene(), top.find("content/ok")->id()));
  EXPECT_EQ(ran, (std::vector<std::string>{"act"}));
  EXPECT_EQ(alerts(), (std::vector<std::string>{"first"}));
  // With one box left, the script's way of finding the topmost node of that name reaches it too.
  ASSERT_TRUE(tapOnTop("//alertPrb/content/ok"));
  EXPECT_TRUE(alerts().empty());
}

// A real sign-in service, answered by the test.
class HeldSignIn final : public AccountService {
 public:
  // Nothing is answered here. The callbacks are kept until the test calls one, so the waiting
  // state can be looked at in between; a later login replaces both.
  void login(Callback success, Callback fail) override {
    success_ = std::move(success);
    fail_ = std::move(fail);
  }
  void unlockAchievement(std::string_view) override {}
  void increaseAchievement(std::string_view, int) override {}
  Callback success_, fail_;
};

TEST_F(TitleTest, SignInWaitsForTheServiceAndEitherAnswerEndsTheWait) {
  launch();
  auto service = std::make_unique<HeldSignIn>();
  // The reference is taken before the pointer is moved into the adapter. The object stays where it
  // is, so the test can still reach its callbacks.
  HeldSignIn& signIn = *service;
  TapSDKWrap::intc().attachService(std::move(service));
  at("//titlePanel/loginBtn").setActive(true);  // shown where a service is attached
  // Hidden by hand, so that its return after a successful sign-in is a change the test can see. A
  // failed one must leave it hidden.
  at("//titlePanel/btnGroup").setActive(false);

  title().login();
  EXPECT_TRUE(shown("//titlePanel/waitObj"));
  EXPECT_FALSE(shown("//titlePanel/loginBtn"));
  signIn.fail_();
  EXPECT_TRUE(shown("//titlePanel/loginBtn"));
  EXPECT_FALSE(shown("//titlePanel/waitObj"));
  EXPECT_FALSE(shown("//titlePanel/btnGroup"));

  title().login();
  signIn.success_();
  EXPECT_FALSE(shown("//titlePanel/waitObj"));
  EXPECT_TRUE(shown("//titlePanel/btnGroup"));

  title().login();
  // A copy is taken because the service may go with the game in stop(). The answer then arrives
  // after the title is destroyed, and must not touch it.
  const AccountService::Callback late = signIn.success_;
  stop();
  late();  // the title is gone: nothing happens
}

TEST_F(TitleTest, NoServiceBehindTheAdapterLeavesTheSignInButtonHidden) {
  launch();
  EXPECT_FALSE(shown("//titlePanel/loginBtn"));
  EXPECT_FALSE(shown("//titlePanel/waitObj"));
  EXPECT_TRUE(shown("//titlePanel/btnGroup"));
}

// The shipped settings set no outside address: every link button hides,
// rather than open a page that is not there. Each address set shows its
// button, which opens it; the credits' row closes the gaps of hidden ones.
TEST_F(TitleTest, ALinkButtonShowsOnlyWhileItsAddressIsSetAndOpensThatAddress) {
  const struct {
    const char* name;
    const char* key;
    const char* button;
  } cases[] = {
      {"rate", "storePage", "//creditsPanel/body/rateGame"},
      {"feedback", "feedbackMail", "//creditsPanel/body/mailTo"},
      {"website", "website", "//creditsPanel/body/gotoURL"},
      {"more games", "moreGamesPage", "//titlePanel/moreGames"},
  };
  const std::string address = "https://x.example";
  writeFatesand(1.0f);  // a returning player, who is offered more games
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two launches per case: first without an address, to see the button hidden, then with this
    // one key alone. The fatesand entry stays in the store throughout.
    settingsOverride = nlohmann::json::object();
    launch();
    title().showCredits();
    EXPECT_FALSE(shown(c.button)) << "no address in the shipped settings";

    settingsOverride = {{c.key, address}};
    launch();
    title().showCredits();
    ASSERT_TRUE(shown(c.button));
    // The button for more games is not part of the credits' row, so the centring applies to the
    // other three.
    if (std::string_view(c.button).starts_with("//creditsPanel")) {
      EXPECT_FLOAT_EQ(at(c.button).position().x, 0.0f) << "alone, in the middle of the row";
    }
    // Opening an address leaves it in the log. Clearing the log first makes the count that of this
    // one tap.
    log.clear();
    ASSERT_TRUE(tap(c.button));
    EXPECT_EQ(log.countHolding(address), 1);
  }
}

TEST_F(TitleTest, TheCreditsLinksKeepTheirPlacesWhenAllAreSet) {
  settingsOverride = {{"storePage", "https://store.example"},
                      {"feedbackMail", "mailto:team@castaway.example"},
                      {"website", "https://castaway.example"}};
  launch();
  title().showCredits();
  const char* row[] = {"//creditsPanel/body/rateGame", "//creditsPanel/body/mailTo",
                       "//creditsPanel/body/gotoURL"};
  // Three buttons stand 108 units apart, centred on 0. The same row moves a single button to 0, as
  // the test above checks.
  const float x[] = {-108.0f, 0.0f, 108.0f};
  for (std::size_t i = 0; i < std::size(row); ++i) {
    EXPECT_TRUE(shown(row[i])) << row[i];
    EXPECT_FLOAT_EQ(at(row[i]).position().x, x[i]) << row[i];
  }
  title().rateGame();
  title().mailTo();
  title().gotoURL();
  EXPECT_EQ(log.countHolding("https://store.example"), 1);
  EXPECT_EQ(log.countHolding("mailto:team@castaway.example"), 1);
  // The mail address shares the site's host but not its scheme, so searching for the full site
  // address does not count the mail line as well.
  EXPECT_EQ(log.countHolding("https://castaway.example"), 1) << "the site through its term";
}

// The credits' text against the row of links: with any link the rule and
// the row stay below the text; with none (the shipped settings) the rule
// goes too and the text's box reaches over the empty row, its top where it
// was, still inside the dialog.
TEST_F(TitleTest, TheCreditsTextTakesTheLinkRowsPlaceOnlyWhenNoLinkIsShown) {
  const struct {
    const char* name;
    nlohmann::json settings;
    bool links;
  } cases[] = {
      {"none set", nlohmann::json::object(), false},
      {"web site only", {{"website", "https://castaway.example"}}, true},
      {"all three",
       {{"storePage", "https://store.example"},
        {"feedbackMail", "mailto:team@castaway.example"},
        {"website", "https://castaway.example"}},
       true},
  };
  // A node's position is its centre and y grows upwards: at y 10 with a height of 40 the top is 30
  // and the bottom -10. The nodes compared are children of one body, so their values share an
  // origin.
  const auto top = [](const engine::Node& n) { return n.position().y + n.size().y * 0.5f; };
  const auto bottom = [](const engine::Node& n) { return n.position().y - n.size().y * 0.5f; };
  float linkedTop = 0.0f;
  float linkedHeight = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settingsOverride = c.settings;
    launch();
    title().showCredits();
    const engine::Node& info = at("//creditsPanel/body/info");
    const engine::Node& rule = at("//creditsPanel/body/linkRule");
    const engine::Node& body = at("//creditsPanel/body");
    const engine::Node& row = at("//creditsPanel/body/mailTo");
    EXPECT_TRUE(shown("//creditsPanel/body/info"));
    EXPECT_EQ(shown("//creditsPanel/body/linkRule"), c.links);
    EXPECT_GE(bottom(info), -body.size().y * 0.5f) << "inside the dialog";
    if (c.links) {
      EXPECT_GT(bottom(info), rule.position().y) << "the text stays above the rule";
      EXPECT_GT(rule.position().y, top(row)) << "the rule stays above the row";
      // Kept for the comparison after the loop. Both cases with links store their values, and
      // those of the last one remain.
      linkedTop = top(info);
      linkedHeight = info.size().y;
    } else {
      // Half a unit is allowed for rounding.
      EXPECT_LE(bottom(info), bottom(row) + 0.5f) << "over the empty row";
    }
  }
  // Launched once more without links, to compare with the last case's box.
  settingsOverride = nlohmann::json::object();
  launch();
  // The nodes of the loop are gone with their scene, so the box is looked up again. The credits
  // are not opened this time: the box must have its size from the start of the title.
  const engine::Node& info = at("//creditsPanel/body/info");
  EXPECT_FLOAT_EQ(top(info), linkedTop) << "the text starts where it did";
  EXPECT_GT(info.size().y, linkedHeight);
}

TEST_F(TitleTest, ADamagedRunFileIsToldOnceKeptAsideAndContinueHides) {
  writeRunFile(RunKind::normal);
  // The damage is done after the run has been written and before the launch, so the title meets it
  // when it first looks for saved runs.
  store.damageFile(PlayerData::FILE_NORMAL);
  launch();
  ASSERT_EQ(alerts().size(), 1u);
  const std::string text = alerts().front();
  EXPECT_NE(text.find("the saved run"), std::string::npos) << text;
  EXPECT_NE(text.find("kept aside"), std::string::npos) << text;
  EXPECT_NE(text.find("fresh values"), std::string::npos) << text;
  EXPECT_FALSE(shown("//btnGroup/continueBtnObj"));
  // The damaged file no longer exists under its old name. That is why continue has nothing to
  // offer, and why showing the title again finds nothing new to tell.
  EXPECT_FALSE(store.fileExists(PlayerData::FILE_NORMAL));
  UIMgr::instance()->showPanel("rankPanel");
  UIMgr::instance()->showPanel("titlePanel");
  EXPECT_EQ(alerts().size(), 1u) << "told once";
}

TEST_F(TitleTest, SeveralDamagedPartsAreNamedInOneNotice) {
  writeFatesand(5.0f);
  writeRunFile(RunKind::hard);
  // Damaged after both writes, so that neither helper meets a broken part while preparing the
  // other. The notice is expected to name the fatesand before the run.
  store.damageEntry(GData::kFatesand);
  store.damageFile(PlayerData::FILE_HARD);
  launch();
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts().front().find("your fatesand, the saved hard run"), std::string::npos)
      << alerts().front();
  EXPECT_FALSE(store.entryExists(GData::kFatesand)) << "kept aside, not read again";
}

TEST_F(TitleTest, AHardRunThatFailsToLoadIsToldAndNotShown) {
  writeRunFile(RunKind::hard);
  launch();
  store.damageFile(PlayerData::FILE_HARD);  // after the title looked
  // The file still exists, so the dialog is offered as usual; the damage comes to light when
  // continue tries to load it.
  title().enterHardMode();
  ASSERT_TRUE(shown("//titlePanel/hardModeConfirmDialog"));
  ASSERT_TRUE(tap("//hardModeConfirmDialog/body/hardModeContinue"));
  EXPECT_EQ(current(), "titlePanel");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts().front().find("the saved hard run"), std::string::npos);
  title().enterHardMode();
  EXPECT_EQ(current(), "gamePanel") << "the file was kept aside: a new run starts";
}

TEST_F(TitleTest, SavesThatCannotReachTheDeviceAreToldOnceAsATitleAlert) {
  // No device store is given, just the reason for its absence. The reason must reach the player
  // inside the alert, so the same words are looked for there.
  makeStore = [] {
    return std::make_unique<SessionSaveStore>(
        nullptr, "creating a temporary file in /data/entries: Read-only file system");
  };
  launch();
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts().front().find("cannot be saved"), std::string::npos) << alerts().front();
  EXPECT_NE(alerts().front().find("Read-only file system"), std::string::npos);
  EXPECT_EQ(at("//titlePanel").find("saveNotice"), nullptr) << "one way of telling";
  // Going away and back makes the title refresh itself, which must not raise the notice a second
  // time.
  UIMgr::instance()->showPanel("rankPanel");
  UIMgr::instance()->showPanel("titlePanel");
  EXPECT_EQ(alerts().size(), 1u) << "told once";
}

TEST_F(TitleTest, TheSettingsSwitchEveryShownTextAtOnceAndAreKeptForTheNextStart) {
  launch();
  title().openSettings();
  ASSERT_TRUE(shown("//titlePanel/settingsPanel"));
  EXPECT_EQ(at("//settingsPanel/body/langEnglish").toggle()->value, true);
  ASSERT_TRUE(tap("//settingsPanel/body/langJapanese"));
  EXPECT_EQ(game().localization().language(), "Japanese");
  EXPECT_EQ(at("//btnGroup/newGameBtn/label").text()->text, "はじめから");
  // The records screen is not the current one, yet its heading has changed already; the texts do
  // not wait for their panel to be shown.
  EXPECT_EQ(at("//rankPanel/heading").text()->text, "記録") << "every panel at once";
  EXPECT_EQ(at("//settingsPanel/body/heading").text()->text, "設定");
  EXPECT_FALSE(at("//settingsPanel/body/langEnglish").toggle()->value);

  // A new context starts from the store, so the language can still be Japanese here because it was
  // saved when chosen.
  launch();
  EXPECT_EQ(PlayerSettings::instance().language(), "Japanese") << "kept in the profile";
}

// A browser page sounds only after the player's first touch: the title
// music's fade-in (its layout's movement) then plays again from silence.
TEST_F(TitleTest, TheTitleMusicsFadeInPlaysAgainWhenSoundStartsLate) {
  launch();
  SoundMgr& sound = *SoundMgr::instance();
  // Three seconds take the fade to its end, a volume of 0.8, so that a return to silence can be
  // told from a fade still under way.
  playFor(3.0);
  ASSERT_TRUE(sound.bgm()->isPlaying());
  ASSERT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);
  sound.soundStarted();
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.0f) << "from silence";
  // The fade lasts half a second: a quarter of a second gives half of 0.8, and the half second
  // after that runs past the end, where the volume stays.
  playFor(0.25);
  EXPECT_NEAR(sound.bgm()->volume(), 0.4f, 1e-4f) << "halfway through the fade";
  playFor(0.5);
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);
}

TEST_F(TitleTest, TheVolumesSetTheirPlayersLevelsAndMuteStillSilencesBoth) {
  launch();
  title().openSettings();
  engine::Node& music = at("//settingsPanel/body/musicVolume");
  engine::Node& effects = at("//settingsPanel/body/effectsVolume");
  EXPECT_FLOAT_EQ(music.slider()->value, 1.0f) << "full by default";
  // The slider sets a player's level, which is separate from its volume. What is heard is the
  // product of the two: 0.8 * 0.25 = 0.2 once the fade is over.
  ASSERT_TRUE(engine::setSliderValue(music, 0.25f));
  ASSERT_TRUE(engine::setSliderValue(effects, 0.5f));
  SoundMgr& sound = *SoundMgr::instance();
  EXPECT_FLOAT_EQ(sound.bgm()->level(), 0.25f);
  EXPECT_FLOAT_EQ(sound.eftPlayers.front()->level(), 0.5f);
  playFor(1.0);
  EXPECT_NEAR(sound.bgm()->heardVolume(), 0.8f * 0.25f, 1e-5)
      << "the music's fade within its level";
  title().toggleSFX();
  EXPECT_FLOAT_EQ(sound.bgm()->heardVolume(), 0.0f);
  // Sound is turned on again before the next start, because the mute is part of the profile too.
  title().toggleSFX();

  launch();
  EXPECT_FLOAT_EQ(SoundMgr::instance()->bgm()->level(), 0.25f) << "kept for the next start";
  // The first effects player was checked before and the last one is checked here, as the level
  // belongs to the whole row of players.
  EXPECT_FLOAT_EQ(SoundMgr::instance()->eftPlayers.back()->level(), 0.5f);
}

TEST_F(TitleTest, ReducedMotionShortensTheSlidesAndPopInsAndIsKept) {
  launch();
  title().openSettings();
  ASSERT_TRUE(tap("//settingsPanel/body/reduceMotion"));
  EXPECT_TRUE(reducedMotion());
  UIMgr::instance()->showPanel("rankPanel");
  // A full slide takes half a second, so the shortened one takes that times the scale; the extra
  // 0.02 seconds make sure that the last step is done.
  playFor(0.5 * kReducedMotionScale + 0.02);
  EXPECT_EQ(at("main/titlePanel").position().y, 805.0f) << "slid away in a fifth of the time";
  EXPECT_EQ(at("main/rankPanel").position().y, 0.0f);

  launch();
  EXPECT_TRUE(reducedMotion());
  title().openSettings();
  ASSERT_TRUE(tap("//settingsPanel/body/reduceMotion"));
  EXPECT_FALSE(reducedMotion());
  UIMgr::instance()->showPanel("rankPanel");
  // With full motion a quarter of a second is half of the slide, and half of 805 is 402.5. The
  // tolerance of 15 leaves room for where the last frame falls.
  playFor(0.25);
  EXPECT_NEAR(at("main/titlePanel").position().y, 402.5f, 15.0f) << "half way in half a second";
}

TEST_F(TitleTest, PanelsPopInWithTheClickAndCloseSilently) {
  launch();
  clicks();
  for (const char* panel : {"creditsPanel", "settingsPanel"}) {
    SCOPED_TRACE(panel);
    if (std::string(panel) == "creditsPanel") {
      title().showCredits();
    } else {
      title().openSettings();
    }
    EXPECT_TRUE(shown(std::string("//titlePanel/") + panel));
    // Read before time has passed, so this is the starting size of the pop-in; after 0.4 seconds
    // it must have ended at full size.
    EXPECT_FLOAT_EQ(at(std::string("//") + panel + "/body").scale().x, 0.5f);
    EXPECT_EQ(clicks(), 1);
    playFor(0.4);
    EXPECT_FLOAT_EQ(at(std::string("//") + panel + "/body").scale().x, 1.0f);
    ASSERT_TRUE(tap(std::string("//") + panel + "/body/closeBtn"));
    EXPECT_FALSE(shown(std::string("//titlePanel/") + panel));
    EXPECT_EQ(clicks(), 0);
  }
}

TEST_F(TitleTest, BackAnswersTheTopmostAlertThenClosesTheTopmostSubPanelButNotAnotherScreens) {
  launch();
  // The order of opening decides what back() closes: the settings lie over the challenges, and the
  // alert raised later lies over both.
  title().showChallenge();
  title().openSettings();
  // Drops the clicks of opening the two panels, so the zero expected further down speaks for the
  // closing alone.
  clicks();
  EXPECT_TRUE(title().back());
  EXPECT_FALSE(shown("//titlePanel/settingsPanel")) << "the topmost first";
  EXPECT_TRUE(shown("//titlePanel/challengePanel"));
  bool read = false;
  title().alert("read me", [&] { read = true; });
  EXPECT_TRUE(title().back());
  EXPECT_TRUE(read) << "answered as its OK";
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(shown("//titlePanel/challengePanel")) << "the alert was on top";
  EXPECT_TRUE(title().back());
  EXPECT_FALSE(shown("//titlePanel/challengePanel"));
  EXPECT_FALSE(title().back()) << "nothing left open";
  EXPECT_EQ(clicks(), 0) << "closing is silent";
  title().showCredits();
  // The credits are left open on purpose: there is something to close on the title, but back()
  // must leave it while the records are current.
  UIMgr::instance()->showPanel("rankPanel");
  EXPECT_FALSE(title().back()) << "not while another screen is current";
}

TEST_F(TitleTest, TheFateGearWindowIsMadeOnceInItsLayerAndTheTitlesCloseHidesIt) {
  writeFatesand(1.0f);
  launch();
  clicks();
  title().openFateGear();
  // The id is kept to recognise the same window later; a window made anew would have another one.
  const engine::NodeId made = title().fateObj;
  ASSERT_TRUE(shown("//fategearLayer/fateGear"));
  EXPECT_EQ(at("//fategearLayer/fateGear").position(), (Vec2{0.0f, -38.0f}));
  EXPECT_EQ(clicks(), 1);
  UIMgr::instance()->showPanel("rankPanel");
  // Tests the window's own flag and not shown(), which would also be false if just an ancestor
  // were hidden.
  EXPECT_FALSE(at("//fategearLayer/fateGear").active()) << "hidden at once";
  UIMgr::instance()->showPanel("titlePanel");
  title().openFateGear();
  EXPECT_EQ(title().fateObj, made) << "reused";
  // Opening twice must leave one window in the layer, not a second one on top of a hidden first.
  EXPECT_EQ(at("//titlePanel/fategearLayer").children().size(), 1u);
  EXPECT_TRUE(title().back()) << "the back button closes it as its close button does";
  EXPECT_FALSE(shown("//fategearLayer/fateGear"));
}

}  // namespace
}  // namespace castaway
