// The game screen's victory after the hundredth SSR (also the fatal one) in
// normal and hard runs only, its records and achievements; the first-aid
// kit's offer after a night and its reward through the simulated ad network.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/context/translate.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "screens/run/game_screen_fixture.h"
#include "services/ads/ad_mgr.h"
#include "services/ads/simulated_ad_service.h"

namespace castaway {
namespace {

using testing::GameScreenTest;
using testing::playFor;

// GoogleTest builds each test's name from what this returns, so a row's name must be unique within
// its table, not empty, and made of ASCII letters, digits or underscores.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// An id with no record counts as not complete, so a test may ask about an achievement nothing has
// touched.
bool complete(std::string_view id) {
  const AchievementData* record = AchievementMgr::instance().dumpData().find(id);
  return record != nullptr && record->complete();
}

class VictoryTest : public GameScreenTest {
 protected:
  std::string panel() { return UIMgr::instance()->curPanel->content()->name(); }
  // Holding `held` SSR cards, the next draw is an SSR; then its 3 s.
  void drawTheSsr(int held) {
    // Adds only the difference, so the count ends at held whatever the run began with: with 2 in
    // hand and 99 asked for, 97 are added and the draw brings the hundredth.
    run().inv.Add(CardData::SSR, held - run().inv.getCount(CardData::SSR));
    force(CardData::SSR);
    run().money = 100;
    screen().drawCard();
    // The extra 0.05 s puts the checks after the change of panel, not on the frame where it
    // happens.
    playFor(UIGameMain::kSsrSeconds + 0.05);
  }
};

// ---- Which runs are won ----

struct WinCase {
  std::string name;
  RunKind kind;
  int held;  // SSR cards before the draw
  bool crazy;
  std::string panel;  // after the 3 s
};

class Victories : public VictoryTest, public ::testing::WithParamInterface<WinCase> {};

// Normal and hard runs are both won by the hundredth card; the other kinds go on with the same
// hundred. The win flag and the count of closed runs are both checked against the panel the row
// names.
TEST_P(Victories, OnlyANormalRunsHundredthSsrRescuesTheCastaway) {
  const WinCase& c = GetParam();
  enter(c.kind);
  // Closes the alerts left from entering, one per call, until the call reports that none was open.
  while (screen().closeTopAlert()) {
  }
  // A crazy castaway dies of this draw unless it wins: with 50 cards held the run ends on
  // gameOverPanel, with 99 the victory takes precedence.
  if (c.crazy) {
    run().mind = 10;
    run().mindState = PlayerData::eMindState::crazy;
  }
  // Read before the draw, because the last check compares the difference and not the total.
  const int deaths = GData::deadCount();
  drawTheSsr(c.held);
  EXPECT_EQ(panel(), c.panel);
  EXPECT_FALSE(shown("//tipsSSRObj"));
  const bool won = c.panel == "WinPanel";
  EXPECT_EQ(GData::hasGameWin(), won);
  // Closed once, won or dead; a run that goes on stays open.
  EXPECT_EQ(GData::deadCount(), deaths + (c.panel == "gamePanel" ? 0 : 1));
}

// Normal98 and Normal99 sit on either side of the limit: 98 + 1 = 99 goes on, 99 + 1 = 100 wins.
INSTANTIATE_TEST_SUITE_P(
    Modes, Victories,
    ::testing::Values(WinCase{"Normal99", RunKind::normal, 99, false, "WinPanel"},
                      WinCase{"Normal98", RunKind::normal, 98, false, "gamePanel"},
                      WinCase{"Hard99", RunKind::hard, 99, false, "WinPanel"},
                      WinCase{"NormalCrazy99", RunKind::normal, 99, true, "WinPanel"},
                      WinCase{"NormalCrazy50", RunKind::normal, 50, true, "gameOverPanel"},
                      WinCase{"Trade99", RunKind::trade, 99, false, "gamePanel"},
                      WinCase{"Survive99", RunKind::survive, 99, false, "gamePanel"},
                      WinCase{"Combo99", RunKind::combo100, 99, false, "gamePanel"}),
    caseName<WinCase>);

// The fault this holds: the check 3 s after the hundredth SSR and the one
// 3 s after a fatal draw made meanwhile both ran the victory, so the ending
// started twice and the records counted two runs ended for one.
TEST_F(VictoryTest, AFatalDrawWithinTheHundredthsThreeSecondsEndsNothingMore) {
  enter(RunKind::normal);
  run().inv.Add(CardData::SSR, 99);
  force(CardData::SSR);
  run().money = 100;
  GData::minDaysBeat() = 999;
  const int deaths = GData::deadCount();
  screen().drawCard();  // the hundredth
  playFor(1.0);
  run().mind = 10;
  run().mindState = PlayerData::eMindState::crazy;
  screen().drawCard();  // the hundred and first, fatal
  ASSERT_TRUE(run().isDie);

  playFor(UIGameMain::kSsrSeconds + 0.05);  // the rescue, then the fatal draw's check
  EXPECT_EQ(panel(), "WinPanel");
  EXPECT_EQ(GData::deadCount(), deaths + 1) << "one run ended";
  EXPECT_EQ(log.countHolding("rescued on day"), 1);
  EXPECT_EQ(log.countHolding(game().settings().leaderboardMinDays + " score"), 1);
  EXPECT_EQ(log.countHolding("the fatal draw ends nothing"), 1);
  EXPECT_EQ(log.countHolding("no game-over screen"), 0);
}

// ---- A victory's records ----

struct RecordCase {
  std::string name;
  RunKind kind;
  int days;
  int record;  // fewest days before
  int recordAfter;
  std::string_view achievement;
  std::string_view notAchievement;
};

class VictoryRecords : public VictoryTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(VictoryRecords, TheFewestDaysAndTheClearOfTheDayLimit) {
  const RecordCase& c = GetParam();
  enter(c.kind);
  // Writes the run's file first; without it the last check, that no file is left, would hold even
  // if the victory removed nothing.
  ASSERT_TRUE(run().save().ok());
  run().days = c.days;
  GData::minDaysBeat() = c.record;
  SoundMgr::instance()->bgm()->setPitch(0.5f);  // a sick castaway's music
  drawTheSsr(99);
  ASSERT_EQ(panel(), "WinPanel");
  EXPECT_FLOAT_EQ(SoundMgr::instance()->bgm()->pitch(), 1.0f);
  EXPECT_EQ(GData::minDaysBeat(), c.recordAfter);
  const std::string report =
      game().settings().leaderboardMinDays + " score " + std::to_string(c.days);
  // The score is reported only when it beats the record: 40 against 41 once, 40 against 40 and 200
  // against 41 not at all.
  EXPECT_EQ(log.countHolding(report), c.record > c.days ? 1 : 0) << "strictly fewer days";
  EXPECT_TRUE(complete(c.achievement));
  EXPECT_FALSE(complete(c.notAchievement));
  // This flag is expected after winning a normal run and stays unset after a hard one.
  EXPECT_EQ(GData::hasHardModeWin(), c.kind == RunKind::normal);
  EXPECT_FALSE(PlayerData::runFileName() && fresh.store().fileExists(*PlayerData::runFileName()))
      << "the run is closed";
}

// In HardDay40Equals40 the record reads 40 whether or not it was rewritten, so only the count of
// reports shows that a tie is no new record.
INSTANTIATE_TEST_SUITE_P(
    Runs, VictoryRecords,
    ::testing::Values(RecordCase{"HardDay40Beats41", RunKind::hard, 40, 41, 40,
                                 AchievementMgr::HARD_CLEAR, AchievementMgr::CLEAR},
                      RecordCase{"HardDay40Equals40", RunKind::hard, 40, 40, 40,
                                 AchievementMgr::HARD_CLEAR, AchievementMgr::CLEAR},
                      RecordCase{"NormalDay40Beats41", RunKind::normal, 40, 41, 40,
                                 AchievementMgr::CLEAR, AchievementMgr::HARD_CLEAR},
                      RecordCase{"NormalDay200Misses41", RunKind::normal, 200, 41, 41,
                                 AchievementMgr::CLEAR, AchievementMgr::HARD_CLEAR}),
    caseName<RecordCase>);

// ---- The first-aid kit's offer ----

struct KitCase {
  std::string name;
  int hp, water, mind;
  int counter;  // nights since the last kit
  bool offered;
};

class KitOffer : public GameScreenTest, public ::testing::WithParamInterface<KitCase> {};

TEST_P(KitOffer, MoreThanTenNightsAndANeedBelowTwenty) {
  const KitCase& c = GetParam();
  enter(RunKind::normal);
  // Hidden at first, so a button seen later comes from the check called here.
  ASSERT_FALSE(shown("//btnFAK"));
  run().hp = c.hp;
  run().water = c.water;
  run().mind = c.mind;
  run().dayFirstAidKit = c.counter;
  screen().checkFirstAidKit();
  EXPECT_EQ(shown("//btnFAK"), c.offered);
  // It never takes an offer back.
  run().hp = run().water = run().mind = 100;
  // With all needs at 100 this check has no reason to offer: a button already out must stay, and
  // one held back must stay hidden.
  screen().checkFirstAidKit();
  EXPECT_EQ(shown("//btnFAK"), c.offered);
}

// The three rows at 19 each lower one need by a point from AllAt20, so a single need is enough.
// Counter10 has all three at 5 and is still refused: both conditions must hold.
INSTANTIATE_TEST_SUITE_P(Needs, KitOffer,
                         ::testing::Values(KitCase{"AllAt20", 20, 20, 20, 50, false},
                                           KitCase{"Health19", 19, 20, 20, 50, true},
                                           KitCase{"Water19", 20, 19, 20, 50, true},
                                           KitCase{"Mind19", 20, 20, 19, 50, true},
                                           KitCase{"Counter10", 5, 5, 5, 10, false},
                                           KitCase{"Counter11", 20, 20, 5, 11, true}),
                         caseName<KitCase>);

// Shows nothing; the simulated service only needs somewhere to draw.
struct NoOverlay final : AdOverlay {
  void showVideo(std::string_view, double) override {}
  void updateCountdown(double) override {}
  void hideVideo() override {}
  void showConsent() override {}
  void hideConsent() override {}
};

class KitReward : public GameScreenTest {
 protected:
  // The simulated ad network, its video ready.
  SimulatedAdService& network() {
    auto service = std::make_unique<SimulatedAdService>(
        SimulatedAdService::Options{.loadSeconds = 1.0, .videoSeconds = 5.0}, &overlay);
    // Taken before the move: the manager then owns the service, and the reference is good only
    // while that service lives.
    SimulatedAdService& sim = *service;
    ADMgr::instance().attachService(std::move(service));
    // Exactly loadSeconds, so the video is ready when the reference is returned.
    sim.tick(1.0);
    return sim;
  }
  NoOverlay overlay;
};

TEST_F(KitReward, ANewRunsFirstNightOffersItAndTheVideoGrantsIt) {
  UIGameMain& game = enter(RunKind::normal);
  SimulatedAdService& sim = network();
  // The counter starts at 99: the first night may already offer it.
  run().hp = 25;  // at least 7 go in the night
  // Health of 25 less at least 7 leaves 18 or less, under the 20 the offer needs.
  game.nextDay();
  playFor(4.0);
  ASSERT_TRUE(shown("//btnFAK"));
  // The night's alerts are closed so that topAlert() further down reads the kit's message.
  while (game.closeTopAlert()) {
  }
  const int writes = fresh.store().fileWrites(PlayerData::FILE_NORMAL);
  const int food = run().inv.getCount(CardData::FOOD);
  // This text is kept and the money then raised without a redraw, so a reward that redrew the
  // money would show the new sum and fail the check below.
  const std::string moneyShown = text("//gamePanel/moneyTxt");
  run().money += 50;  // not redrawn by the kit

  ASSERT_TRUE(tap("//btnFAK"));
  EXPECT_EQ(sim.lastScenarioEntered(), ADMgr::instance().SID_FAK());
  EXPECT_TRUE(shown("//btnFAK")) << "nothing until the video pays";
  sim.tick(5.0);

  EXPECT_FALSE(shown("//btnFAK"));
  EXPECT_EQ(run().inv.getCount(CardData::FOOD), food + 3);
  EXPECT_EQ(topAlert(), tr("food_card") + " +3\n" + tr("water_card") + " +3\n" +
                            tr("tranquilizer_card") + " +3\n");
  EXPECT_EQ(text("//invObj/t6"),
            CardData::getInfo(CardData::FOOD, true) + " x" + std::to_string(food + 3));
  EXPECT_EQ(text("//invObj/t11"), CardData::getInfo(CardData::M_MIND, true) + " x" +
                                      std::to_string(run().inv.getCount(CardData::M_MIND)));
  EXPECT_EQ(text("//gamePanel/moneyTxt"), moneyShown) << "only the inventory is redrawn";
  // Back to 0, so the counter has to pass 10 again before the next offer.
  EXPECT_EQ(run().dayFirstAidKit, 0);
  EXPECT_EQ(fresh.store().fileWrites(PlayerData::FILE_NORMAL), writes) << "written after a night";
}

// The callback is called directly with hand-made messages, without a service or a video; the data
// they carry decides what happens.
TEST_F(KitReward, OtherVideosGoToTheMarketAndGrantNoKit) {
  enter(RunKind::normal);
  run().days = 7;
  screen().refreshStore();
  const int food = run().inv.getCount(CardData::FOOD);
  // Tomorrow's prices are kept before the message, because the refresh is expected to make them
  // today's.
  const auto announced = run().tradeSys.getTomorrowPrice();
  Message refresh(std::string(ADMgr::VIDEO_VIEWED), &ADMgr::instance(),
                  ADMgr::instance().SID_RFS());
  screen().adEvtCallback(refresh);
  EXPECT_EQ(run().tradeSys.getPrice(), announced) << "the market's refresh";
  // The data is an int where the scenarios are strings, so the callback has to cope with a payload
  // of another type and change nothing.
  Message nothing(std::string(ADMgr::VIDEO_VIEWED), &ADMgr::instance(), 42);
  screen().adEvtCallback(nothing);
  EXPECT_EQ(run().inv.getCount(CardData::FOOD), food);
  EXPECT_EQ(alerts(), 0u);
}

}  // namespace
}  // namespace castaway
