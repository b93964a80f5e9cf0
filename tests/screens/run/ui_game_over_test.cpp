// The game-over screen on its shipped layout and texts, beside stand-ins for
// the title and the game screen: what each death shows, the fatesand of
// every showing, the resurrection at its price, and where the run is closed
// and saved.

#include "screens/run/ui_game_over.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"
#include "platform/loc/term_keys.h"
#include "platform/reporting/analytics_sink.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "profile/msg_dispatcher.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "support/audio/silent_audio.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/param_names.h"
#include "support/temp_dir.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::playFor;

constexpr const char* kFile = "layouts/gameOverPanel.json";

// Each case is named by its `name`.
struct CaseName {
  // Works for any parameter type with a `name` that namePart accepts. The names within one suite
  // must differ, since the test framework refuses duplicates.
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return testing::namePart(info.param.name);
  }
};

// A panel that only says whether it is the one shown.
class StandIn final : public I_UIPanel {
 public:
  StandIn(engine::Scene& scene, const char* name) : scene_(scene), id_(scene.create(name).id()) {}
  engine::Node* content() override { return scene_.find(id_); }
  void open() override { content()->setActive(true); }
  void close() override { content()->setActive(false); }
  void initData() override {}

 private:
  engine::Scene& scene_;
  engine::NodeId id_;
};

// Members are destroyed in reverse order, so the directory, declared first, goes last, after the
// game whose analytics file lies in it. The UI manager owns the panel, and `over` merely points to
// it.
class GameOverTest : public ::testing::Test {
 protected:
  // The order counts: texts and silent audio are in place before the sound manager starts, and the
  // profile is loaded before the panel is bound, so the panel finds a balance to read.
  GameOverTest() {
    fresh.recordAnalytics(std::make_shared<AnalyticsSink>(dir.file("analytics.jsonl")));
    game().localization().loadShipped();
    testing::installSilentAudio();
    SoundMgr::create().init(5);
    // The profile as the title loads it: no fatesand yet, so a new player.
    GData::init();
    GData::initMoney();

    const engine::LayoutLoad layout = loader.load("gameOverPanel", scene.root());
    EXPECT_TRUE(layout.errors.empty());
    auto panel = std::make_unique<UIGameOver>(scene, layout.root->id());
    engine::LayoutBinder binder(*layout.root, kFile);
    panel->bind(binder);
    binder.connect();
    EXPECT_TRUE(binder.ok()) << binder.report();
    EXPECT_TRUE(panel->bindMotion(kFile).empty());
    // Taken before the panel is moved into the list. Moving the owner leaves the object where it
    // is, so the pointer stays good until the manager is destroyed.
    over = panel.get();
    std::vector<std::unique_ptr<I_UIPanel>> panels;
    panels.push_back(std::make_unique<StandIn>(scene, "titlePanel"));
    panels.push_back(std::make_unique<StandIn>(scene, "gamePanel"));
    panels.push_back(std::move(panel));
    UIMgr::create().start(std::move(panels));
    over->startIfActive();
  }
  // Runs before the members are destroyed, so the panels, which refer to the scene, go while the
  // scene still exists.
  ~GameOverTest() override { UIMgr::destroy(); }

  // A new run of the kind, saved as after a night, then dead of `cause`.
  static PlayerData& deadRun(DeathCause cause, RunKind kind = RunKind::normal) {
    // Saving before the death leaves a normal run with a file that the closing can then remove; a
    // trade run has none even so. The run returned is the live one, so a case can still change its
    // days or cards before the showing.
    PlayerData& run = startNewRun(kind);
    run.save();
    run.die(cause);
    return run;
  }
  // The balance set to exactly `amount`, stored and announced.
  static void setBalance(float amount) {
    // Writing the field alone would tell nobody. Adding zero afterwards keeps the amount and sends
    // the usual change through, so the price line follows.
    GData::fields().ary = amount;
    GData::addMoney(0.0f);
  }

  std::string text(engine::NodeId id) const { return scene.find(id)->text()->text; }
  std::string picture(engine::NodeId id) const { return scene.find(id)->image()->picture; }
  static std::string term(std::string_view key) { return game().localization().get(key); }
  std::string current() const { return UIMgr::instance()->curPanel->content()->name(); }
  bool tap(engine::NodeId id) { return engine::press(scene, id); }
  static bool complete(std::string_view id) {
    // The id must be one the registry knows, as the record found is used at once.
    return AchievementMgr::instance().dumpData().find(id)->complete();
  }
  static bool runFileExists() {
    // A run may have no file name at all. That counts as no file, which is what the trade run's
    // case relies on.
    const std::optional<std::string_view> name = PlayerData::runFileName();
    return name && game().store().fileExists(*name);
  }
  // Reads the file from its start at each call, one JSON object per line. If nothing was written,
  // the result is simply empty.
  std::vector<nlohmann::json> events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir.file("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  testing::TempDir dir;
  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Scene scene;
  engine::LayoutLoader loader;
  UIGameOver* over = nullptr;
};

struct CauseCase {
  const char* name;
  // Causes count from zero, while the comics and achievements count from one: cause 0 goes with
  // die1 and dieType1, cause 4 with die5 and dieType5.
  int cause;
  const char* picture;  // what die1 … die5 hold
  const char* achievement;
};

class CausesOfDeath : public GameOverTest, public ::testing::WithParamInterface<CauseCase> {};

TEST_P(CausesOfDeath, EachShowsItsReasonAndComicAndUnlocksItsAchievement) {
  const CauseCase& c = GetParam();
  deadRun(static_cast<DeathCause>(c.cause));
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(current(), "gameOverPanel");
  // The expected text comes from the same table as the shown one, so a missing term could slip
  // through on both sides; the next check rules out that the key itself is shown.
  EXPECT_EQ(text(over->reason), term(terms::dieReasonKey(c.cause)));
  EXPECT_NE(text(over->reason), terms::dieReasonKey(c.cause)) << "the shipped table has it";
  EXPECT_EQ(picture(over->comic), c.picture);
  EXPECT_EQ(picture(over->die[static_cast<std::size_t>(c.cause)]), c.picture);
  // Goes through all five ids, so an achievement unlocked by the wrong cause fails here as surely
  // as one that stays locked.
  for (const std::string_view id : {"dieType1", "dieType2", "dieType3", "dieType4", "dieType5"}) {
    EXPECT_EQ(complete(id), id == c.achievement) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Causes, CausesOfDeath,
                         ::testing::Values(CauseCase{"mad", 0, "die_mad", "dieType1"},
                                           CauseCase{"starved", 1, "die_starved", "dieType2"},
                                           CauseCase{"thirst", 2, "die_thirst", "dieType3"},
                                           CauseCase{"ssr_while_crazy", 3, "die_ssr", "dieType4"},
                                           CauseCase{"deadline", 4, "die_deadline", "dieType5"}),
                         CaseName());

TEST_F(GameOverTest, AnUnknownCauseLeavesTheReasonAndComicAsTheyWereAndUnlocksNothing) {
  deadRun(DeathCause::hunger);
  ASSERT_TRUE(UIGameOver::showDeath());
  const std::string reason = text(over->reason);
  // Revived without pressing the button, so no price is paid and the second death starts from the
  // first one's panel. Cause 7 lies outside the five known ones, so hunger's reason and comic must
  // still stand there.
  PlayerData::instance().resurrection(0);
  PlayerData::instance().die(7);
  const float before = GData::money();
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(text(over->reason), reason);
  EXPECT_EQ(picture(over->comic), "die_starved");
  EXPECT_FLOAT_EQ(GData::money(), before + 1.0f) << "the death is granted all the same";
  // The one unlocked is hunger's, from the first showing.
  EXPECT_EQ(AchievementMgr::instance().getUnlockAchievement(), 1);
}

struct FiguresCase {
  const char* name;
  int days;
  int draws;
  int ssr;
  const char* shownDays;
  const char* per;
};

class RunFigures : public GameOverTest, public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(RunFigures, DaysDrawsSsrAndTheirShare) {
  const FiguresCase& c = GetParam();
  PlayerData& run = deadRun(DeathCause::thirst);
  // The figures are written after the death and before the showing, since the panel takes them
  // from the run while it fills itself.
  run.days = c.days;
  run.drawCount = c.draws;
  run.inv.Add(CardData::SSR, c.ssr);
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(text(over->days), c.shownDays);
  EXPECT_EQ(text(over->drawCount),
            game().localization().format("draw_times", {std::to_string(c.draws)}));
  EXPECT_EQ(text(over->ssrCount), std::to_string(c.ssr) + " " + term("SSR_card"));
  EXPECT_EQ(text(over->per), c.per);
}

// The share is SSR cards over draws, with at most two decimals and no trailing zeros: 1 of 7 is
// 14.2857 and shows as 14.29%, 100 of 800 as 12.5%. One in 30000 would round to zero, so it shows
// as <0.01% instead. Without a draw there is nothing to divide by, and it is 0% even with two SSR
// cards held.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunFigures,
    ::testing::Values(FiguresCase{"no_draw", 1, 0, 0, "1 day", "0%"},
                      FiguresCase{"ssr_held_but_no_draw", 3, 0, 2, "3 days", "0%"},
                      FiguresCase{"a_quarter", 12, 4, 1, "12 days", "25%"},
                      FiguresCase{"a_third", 40, 3, 1, "40 days", "33.33%"},
                      FiguresCase{"a_seventh", 21, 7, 1, "21 days", "14.29%"},
                      FiguresCase{"an_eighth", 99, 800, 100, "99 days", "12.5%"},
                      FiguresCase{"a_tiny_share", 365, 30000, 1, "365 days", "<0.01%"},
                      FiguresCase{"every_draw", 2, 1, 1, "2 days", "100%"}),
    CaseName());

struct EarnedCase {
  const char* name;
  float tally;
  const char* shown;
};

class FatesandEarned : public GameOverTest, public ::testing::WithParamInterface<EarnedCase> {};

TEST_P(FatesandEarned, IsTheRunsTallyAndTheDeathsOneWithOneDecimal) {
  const EarnedCase& c = GetParam();
  PlayerData& run = deadRun(DeathCause::crazy);
  // Set before the showing, which adds the death's one to it: 0.35 becomes 1.35 and shows as 1.4,
  // and an empty tally still shows 1.0.
  run.tempFatesand() = c.tally;
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(text(over->getMoneyTxt), game().localization().format("fatesand2", {c.shown}));
}

INSTANTIATE_TEST_SUITE_P(Tallies, FatesandEarned,
                         ::testing::Values(EarnedCase{"nothing", 0.0f, "1.0"},
                                           EarnedCase{"two_point_three", 2.3f, "3.3"},
                                           EarnedCase{"rounds_up", 0.35f, "1.4"},
                                           EarnedCase{"many_nights", 36.6f, "37.6"}),
                         CaseName());

// What the price line shows for a balance, and what a press then does. `shown` has the red tag
// exactly in the cases that do not revive.
struct PriceCase {
  const char* name;
  float balance;
  const char* shown;
  bool revives;
  const char* after;  // the balance written after the press
};

class ResurrectionPrice : public GameOverTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(ResurrectionPrice, TheBalanceAgainstSixtyInRedWhileShortAndOnlyThenRefused) {
  const PriceCase& c = GetParam();
  PlayerData& run = deadRun(DeathCause::thirst);
  ASSERT_TRUE(UIGameOver::showDeath());
  playFor(0.6);
  // Set after the showing, whose grant of one would otherwise push 59.9 over the price.
  setBalance(c.balance);
  EXPECT_EQ(text(over->moneyTxt), c.shown) << "the listener rewrote it";

  ASSERT_TRUE(tap(over->resurrectionBtn));
  EXPECT_EQ(GData::fixMoney(), c.after);
  EXPECT_EQ(run.isDie, !c.revives);
  EXPECT_EQ(current(), c.revives ? "gamePanel" : "gameOverPanel");
  EXPECT_EQ(runFileExists(), c.revives) << "closed at the death, written again by the revival";
}

// The real balance is compared, not the rounded text: 59.96 is written as 60.0 but stays red and
// is refused. Exactly 60 is enough and leaves 0.0, while 123.4 leaves 63.4.
INSTANTIATE_TEST_SUITE_P(
    Balances, ResurrectionPrice,
    ::testing::Values(
        PriceCase{"exactly_sixty", 60.0f, "60.0/60", true, "0.0"},
        PriceCase{"plenty", 123.4f, "123.4/60", true, "63.4"},
        PriceCase{"a_tenth_short", 59.9f, "<color=#aa0000>59.9</color>/60", false, "59.9"},
        PriceCase{"shown_as_sixty", 59.96f, "<color=#aa0000>60.0</color>/60", false, "60.0"},
        PriceCase{"nothing", 0.0f, "<color=#aa0000>0.0</color>/60", false, "0.0"}),
    CaseName());

TEST_F(GameOverTest, EveryShowingGrantsOneFatesandAlsoTheSecondDeathOfARevivedRun) {
  PlayerData& run = deadRun(DeathCause::thirst);
  // One short of the price on purpose: the showing's own grant makes it 60, which pays for the
  // revival and leaves 0. The second death then brings it to 1, so a missing or doubled grant
  // shows at once.
  setBalance(59.0f);
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(GData::fixMoney(), "60.0");
  EXPECT_EQ(text(over->moneyTxt), "60.0/60");
  playFor(0.6);
  ASSERT_TRUE(tap(over->resurrectionBtn));
  EXPECT_EQ(GData::fixMoney(), "0.0");
  playFor(0.6);

  run.die(DeathCause::hunger);
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(GData::fixMoney(), "1.0");
  EXPECT_EQ(text(over->moneyTxt), "<color=#aa0000>1.0</color>/60");
  EXPECT_EQ(text(over->reason), term("die_reason2"));
  EXPECT_TRUE(complete("dieType3"));
  EXPECT_TRUE(complete("dieType2"));
  EXPECT_EQ(GData::deadCount(), 2) << "each death closed the run once";
}

TEST_F(GameOverTest, ARevivedRunGoesOnFromTheSameDayWithFullNeedsAndTheIslandMusic) {
  PlayerData& run = deadRun(DeathCause::thirst);
  run.days = 40;
  run.money = 37;
  run.hp = 12;
  run.water = -3;
  run.mind = 5;
  run.disease = PlayerData::eDisease::infected;
  run.mindState = PlayerData::eMindState::crazy;
  run.inv.Add(CardData::FOOD, 2);
  // The counts are copied before the showing, card by card, so that the comparison after the
  // revival covers cards the run holds none of as well.
  const std::vector<std::int32_t> inventory = [&] {
    std::vector<std::int32_t> out;
    for (int id = 0; id < CardData::CARD_COUNT; ++id) out.push_back(run.inv.getCount(id));
    return out;
  }();
  ASSERT_TRUE(UIGameOver::showDeath());
  ASSERT_FALSE(runFileExists());
  setBalance(75.0f);
  playFor(0.6);

  ASSERT_TRUE(tap(over->resurrectionBtn));
  EXPECT_FALSE(run.isDie);
  EXPECT_EQ(run.days, 40);
  EXPECT_EQ(run.money, 37);
  EXPECT_EQ(run.hp, 100);
  EXPECT_EQ(run.water, 100);
  EXPECT_EQ(run.mind, 100);
  EXPECT_EQ(run.disease, PlayerData::eDisease::normal);
  EXPECT_EQ(run.mindState, PlayerData::eMindState::normal);
  for (int id = 0; id < CardData::CARD_COUNT; ++id) {
    EXPECT_EQ(run.inv.getCount(id), inventory[static_cast<std::size_t>(id)]) << "card " << id;
  }
  ASSERT_TRUE(runFileExists());
  // The saved run is read into a new player, and `run` is not used after this point. The file
  // written before the death knew nothing of day 40, so finding it here proves that the revival
  // saved the run again.
  PlayerData& loaded = PlayerData::createNewPlayer();
  ASSERT_TRUE(loaded.load());
  EXPECT_EQ(loaded.days, 40);
  EXPECT_EQ(loaded.hp, 100);
  EXPECT_EQ(loaded.water, 100);

  SoundMgr& sound = *SoundMgr::instance();
  ASSERT_NE(sound.bgm()->clip(), nullptr);
  EXPECT_EQ(sound.bgm()->clip()->name, sfx::FOCUS_ON_THIS);
  EXPECT_TRUE(sound.bgm()->isPlaying());
  EXPECT_TRUE(sound.bgm()->loop());
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.0f) << "silent at once";
  // The music starts at volume 0 and fades up; after 0.6 seconds it must stand at its full 0.8.
  playFor(0.6);
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);
}

TEST_F(GameOverTest, ASecondPressWhileThePanelSlidesAwayChargesNothing) {
  PlayerData& run = deadRun(DeathCause::crazy);
  ASSERT_TRUE(UIGameOver::showDeath());
  playFor(0.6);
  setBalance(200.0f);
  ASSERT_TRUE(tap(over->resurrectionBtn));
  EXPECT_EQ(GData::fixMoney(), "140.0");
  playFor(0.1);
  // The result of this tap is left open, since the button may or may not still take a press while
  // the panel moves. What counts is the balance: 200 less 60 is 140, and a second charge would
  // make it 80.
  tap(over->resurrectionBtn);
  EXPECT_EQ(GData::fixMoney(), "140.0");
  EXPECT_FALSE(run.isDie);
}

TEST_F(GameOverTest, TheRunIsClosedOnlyAfterTheScreenHasShownSoPlayerNewCountsTheDeathsBefore) {
  GData::deadCount() = 4;
  GData::maxDays() = 30;
  PlayerData& run = deadRun(DeathCause::hunger);
  run.days = 41;
  // What the profile held while the screen filled itself: the grant of the
  // death is the first change of the balance it makes.
  bool fileWhileShowing = false;
  // Minus one, like the false above it, is a value the checks refuse, so a listener that was not
  // called would fail the case.
  int deathsWhileShowing = -1;
  int listenerKey = 0;
  MsgCenter::instance().addListener(GData::FATESAND_CHANGE,
                                    Function::plain(&listenerKey, [&](Message&) {
                                      fileWhileShowing = runFileExists();
                                      deathsWhileShowing = GData::deadCount();
                                    }));
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_TRUE(fileWhileShowing);
  EXPECT_EQ(deathsWhileShowing, 4);
  EXPECT_FALSE(runFileExists());
  EXPECT_EQ(GData::deadCount(), 5);
  EXPECT_EQ(GData::maxDays(), 41);

  const std::vector<nlohmann::json> sent = events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["event"], "playerNew");
  // The event carries 4 deaths and 30 days, the figures from before this death, although the
  // profile ends at 5 and 41. Closing the run before the grant would send the new ones.
  EXPECT_EQ(sent[0]["values"], (nlohmann::json{{"dead", 4}, {"maxday", 30}}));
}

TEST_F(GameOverTest, AReturningPlayerSendsNoPlayerNew) {
  // Storing a balance creates the entry that marks a player as known after the restart. The texts
  // and the profile are then loaded again, as the restart begins a new game.
  setBalance(1.0f);
  fresh.restart();  // the fatesand entry now exists: a returning player
  game().localization().loadShipped();
  GData::init();
  GData::initMoney();
  ASSERT_FALSE(GData::newUser());
  // The restart made a new game without this screen; the grant itself is
  // what sends the event.
  deadRun(DeathCause::thirst);
  UIGameOver::showDeath();
  EXPECT_TRUE(events().empty());
}

TEST_F(GameOverTest, ARunThatIsNotDeadIsLeftAlone) {
  PlayerData& run = startNewRun(RunKind::normal);
  run.save();
  setBalance(5.0f);
  // A refused showing must leave no trace: the title stays current, no fatesand is granted, the
  // file is kept and no death is counted.
  EXPECT_FALSE(UIGameOver::showDeath());
  EXPECT_EQ(current(), "titlePanel");
  EXPECT_EQ(GData::fixMoney(), "5.0");
  EXPECT_TRUE(runFileExists());
  EXPECT_EQ(GData::deadCount(), 0);
}

TEST_F(GameOverTest, ATradeRunWithoutAFileDiesAndRevivesAllTheSame) {
  // This kind of run is not written to a file, so saving and closing have none to work on. The
  // death is counted all the same, and the revival must not create a file.
  PlayerData& run = deadRun(DeathCause::deadline, RunKind::trade);
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_EQ(GData::deadCount(), 1);
  setBalance(60.0f);
  playFor(0.6);
  ASSERT_TRUE(tap(over->resurrectionBtn));
  EXPECT_FALSE(run.isDie);
  EXPECT_FALSE(runFileExists());
}

TEST_F(GameOverTest, CloseGoesToTheTitleAndTheBalanceIsFollowedWhileHidden) {
  deadRun(DeathCause::thirst);
  ASSERT_TRUE(UIGameOver::showDeath());
  playFor(0.6);
  EXPECT_TRUE(scene.find(over->closeBtn)->active());
  ASSERT_TRUE(tap(over->closeBtn));
  EXPECT_EQ(current(), "titlePanel");
  // Checked without playing any time, so the button has to go at the press itself and not when the
  // panel has finished sliding.
  EXPECT_FALSE(scene.find(over->closeBtn)->active());
  playFor(0.6);
  // The title is current by now, yet the hidden panel goes on listening: the death's 1 and these
  // 70 make 71.
  GData::addMoney(70.0f);
  EXPECT_EQ(text(over->moneyTxt), "71.0/60");
}

TEST_F(GameOverTest, TheDeathIsHeardAndTheMusicStopsAtNormalPitch) {
  SoundMgr& sound = *SoundMgr::instance();
  sound.playBgm(sfx::FOCUS_ON_THIS, true, 0.8f);
  // Slowed on purpose, so that the check for pitch 1 shows the panel restoring it and not a value
  // that was right from the start.
  sound.bgm()->setPitch(0.5f);
  deadRun(DeathCause::thirst);
  ASSERT_TRUE(UIGameOver::showDeath());
  EXPECT_FALSE(sound.bgm()->isPlaying());
  EXPECT_FLOAT_EQ(sound.bgm()->pitch(), 1.0f);
  bool dead = false;
  // The sting may sound on any of the effect players, so all are searched. A player can be without
  // a clip, hence the check before the name is read.
  for (const auto& player : sound.eftPlayers) {
    dead = dead || (player->isPlaying() && player->clip() && player->clip()->name == sfx::DEAD);
  }
  EXPECT_TRUE(dead);
}

// Not silence after the sting: once it has rung out, the quiet music loops,
// faded up from nothing; a player who leaves before then hears none of it.
TEST_F(GameOverTest, QuietMusicFollowsTheStingWhileThePanelStaysOpen) {
  SoundMgr& sound = *SoundMgr::instance();
  deadRun(DeathCause::thirst);
  ASSERT_TRUE(UIGameOver::showDeath());
  // The two steps stand on either side of the delay: silent 0.1 seconds before it, playing 0.1
  // seconds after it. The fade has barely begun by then, so the volume must still be under 0.1.
  playFor(UIGameOver::kLamentDelay - 0.1);
  EXPECT_FALSE(sound.bgm()->isPlaying()) << "the sting first, alone";
  playFor(0.2);
  ASSERT_NE(sound.bgm()->clip(), nullptr);
  EXPECT_EQ(sound.bgm()->clip()->name, sfx::LAMENT);
  EXPECT_TRUE(sound.bgm()->isPlaying());
  EXPECT_TRUE(sound.bgm()->loop());
  EXPECT_LT(sound.bgm()->volume(), 0.1f);
  // Some 0.1 seconds of the fade have already passed, so a whole fade's length more takes it past
  // the end, and the volume must rest at its goal.
  playFor(UIGameOver::kLamentFadeSeconds);
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), UIGameOver::kLamentVolume);

  // The next death, left at once for the title: no music comes after it.
  ASSERT_TRUE(tap(over->closeBtn));
  // Stops the music of the first death, so that anything playing at the end could come from the
  // second one alone.
  sound.stopBgm({});
  deadRun(DeathCause::hunger);
  ASSERT_TRUE(UIGameOver::showDeath());
  playFor(0.6);
  ASSERT_TRUE(tap(over->closeBtn));
  // The wait runs well past the moment the music was due. Leaving the panel must have called off
  // the pending start, or it would play over the title.
  playFor(UIGameOver::kLamentDelay + 1.0);
  EXPECT_FALSE(sound.bgm()->isPlaying());
}

}  // namespace
}  // namespace castaway
