#include "app/sim/lib/run_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/sim/lib/cautious_strategy.h"
#include "app/sim/lib/greedy_strategy.h"
#include "app/sim/lib/run_seed.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "quiet_log.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules/run_outcomes.h"
#include "services/ads/ad_mgr.h"
#include "services/report/reporter.h"
#include "support/fresh_game.h"

namespace castaway::sim {
namespace {

// Draws whenever it has the money and does nothing else.
class DrawOnly final : public Strategy {
 public:
  std::string_view name() const override { return "draw-only"; }
  Care care(const Situation&) const override { return Care::none; }
  MarketMove market(const Situation&) const override { return MarketMove::leave(); }
  // A draw costs 10, so this goes on until the money no longer covers one.
  bool draw(const Situation& s) const override { return s.money >= 10; }
};

// Ends every day at once.
class Idle final : public Strategy {
 public:
  std::string_view name() const override { return "idle"; }
  Care care(const Situation&) const override { return Care::none; }
  MarketMove market(const Situation&) const override { return MarketMove::leave(); }
  bool draw(const Situation&) const override { return false; }
};

class RunLoop : public ::testing::Test {
 protected:
  // Sets up a run, lets the test change it, then plays it out.
  template <class Stage>
  RunResult playStaged(const RunSetup& setup, const Strategy& strategy, Stage&& stage,
                       std::uint64_t seed = 7, const RunExtras& extras = {}) {
    RunPlayer player(setup, strategy, extras);
    player.begin(seed);
    stage(PlayerData::instance());
    return player.playToEnd();
  }

  // Built before game_ and destroyed after it, so the game's setup and teardown are silent too.
  testing::QuietLog quiet_;
  castaway::testing::FreshGame game_{3};
};

struct ModeCase {
  SimMode mode;
  int maxDays;
};

// Takes only the parameter interface from googletest, because RunLoop already derives from Test;
// TestWithParam would bring in a second Test base.
class RunEnds : public RunLoop, public ::testing::WithParamInterface<ModeCase> {};

// Many runs of each mode by both strategies end only as the game ends them.
TEST_P(RunEnds, AsTheGameEndsThem) {
  const CautiousStrategy cautious;
  const GreedyStrategy greedy;
  const RunSetup setup{GetParam().mode, GetParam().maxDays, {}};
  for (const Strategy* strategy :
       {static_cast<const Strategy*>(&cautious), static_cast<const Strategy*>(&greedy)}) {
    // One player plays all hundred runs in a row, so anything left over from one run can spoil the
    // next and be noticed.
    RunPlayer player(setup, *strategy);
    for (std::uint64_t n = 0; n < 100; ++n) {
      const RunResult r = player.play(runSeed(11, n));
      SCOPED_TRACE(std::string(strategy->name()) + " run " + std::to_string(n));
      // No SSR is staged here, so each one held at the end must have come from a draw.
      EXPECT_EQ(r.ssrHeld, r.ssrDrawn);
      switch (setup.mode) {
        case SimMode::normal:
        case SimMode::hard: {
          const int deadline = setup.mode == SimMode::hard ? 60 : 365;
          ASSERT_TRUE(r.end == RunEnd::death || r.end == RunEnd::victory);
          if (r.end == RunEnd::death) {
            ASSERT_GE(r.cause, 0);
            ASSERT_LE(r.cause, 4);
          }
          // The deadline night ends day `deadline`; the counter then reads one more.
          if (r.cause == 4) {
            EXPECT_EQ(r.day, deadline + 1);
          }
          EXPECT_LE(r.day, deadline + 1);
          break;
        }
        case SimMode::trade:
          ASSERT_EQ(r.end, RunEnd::tradeOver);
          // The counter starts at 1 and each night adds one, so 20 days played leave it at 21.
          EXPECT_EQ(r.day, 21);
          EXPECT_EQ(r.daysPlayed, 20);
          EXPECT_EQ(r.draws, 0);
          break;
        case SimMode::survive:
          ASSERT_TRUE(r.end == RunEnd::death || r.end == RunEnd::capped);
          // Cause 4 is the deadline, and survive mode has none.
          EXPECT_NE(r.cause, 4);
          if (r.end == RunEnd::capped) {
            // The night of the last allowed day still passes: a cap of 40 leaves the counter at
            // 41.
            EXPECT_EQ(r.day, setup.maxDays + 1);
          }
          EXPECT_LE(r.day, setup.maxDays + 1);
          break;
        case SimMode::combo100:
          ASSERT_EQ(r.end, RunEnd::comboOver);
          // All the money goes on draws within the first day. No night follows, so the counter
          // stays at 1 although one day counts as played.
          EXPECT_EQ(r.draws, 100);
          EXPECT_EQ(r.finalMoney, 0);
          EXPECT_EQ(r.daysPlayed, 1);
          EXPECT_EQ(r.day, 1);
          break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RunEnds,
                         ::testing::Values(ModeCase{SimMode::normal, 1000},
                                           ModeCase{SimMode::hard, 1000},
                                           ModeCase{SimMode::trade, 1000},
                                           ModeCase{SimMode::survive, 40},
                                           ModeCase{SimMode::combo100, 1000}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           return std::string(modeName(info.param.mode));
                         });

// Passes every decision on to a real strategy, first checking that the
// situation it was handed is the run as a fresh read sees it: the run loop
// keeps the situation up to date step by step instead of reading it anew.
class SituationChecker final : public Strategy {
 public:
  // Keeps only a reference, so the inner strategy must outlive the checker.
  explicit SituationChecker(const Strategy& inner) : inner_(inner) {}
  std::string_view name() const override { return inner_.name(); }
  Care care(const Situation& s) const override {
    check(s, "care");
    return inner_.care(s);
  }
  MarketMove market(const Situation& s) const override {
    check(s, "market");
    return inner_.market(s);
  }
  bool draw(const Situation& s) const override {
    check(s, "draw");
    return inner_.draw(s);
  }

  int decisions() const { return decisions_; }
  int stale() const { return stale_; }
  const std::string& firstStale() const { return firstStale_; }

 private:
  void check(const Situation& s, std::string_view phase) const {
    ++decisions_;
    Situation fresh;
    // Mode and last day are copied from the situation under test because they are not read back
    // from the run here. They therefore always match, and the comparison covers the other fields.
    fresh.mode = s.mode;
    fresh.lastDay = s.lastDay;
    const PlayerData& run = PlayerData::instance();
    RunPlayer::readSituation(run, fresh);
    RunPlayer::readMarket(run, fresh);
    if (fresh == s) return;
    // Every mismatch is counted but only the first is described, since later ones may just follow
    // from it.
    if (stale_++ == 0) {
      firstStale_ = std::string(phase) + " on day " + std::to_string(run.days) + ", decision " +
                    std::to_string(decisions_);
    }
  }

  const Strategy& inner_;
  // Mutable because the Strategy methods that do the counting are const.
  mutable int decisions_ = 0;
  mutable int stale_ = 0;
  mutable std::string firstStale_;
};

TEST_P(RunEnds, EveryDecisionSeesTheRunAsItIs) {
  const CautiousStrategy cautious;
  const GreedyStrategy greedy;
  const RunSetup setup{GetParam().mode, GetParam().maxDays, {}};
  for (const Strategy* strategy :
       {static_cast<const Strategy*>(&cautious), static_cast<const Strategy*>(&greedy)}) {
    // One checker serves all hundred runs of a strategy, so its counts are totals over them.
    const SituationChecker checker(*strategy);
    RunPlayer player(setup, checker);
    for (std::uint64_t n = 0; n < 100; ++n) player.play(runSeed(13, n));
    SCOPED_TRACE(std::string(strategy->name()));
    // combo100 draws without asking: nothing to check there.
    if (setup.mode != SimMode::combo100) {
      // Without this the test would also pass if the checker were hardly ever asked.
      EXPECT_GT(checker.decisions(), 1000);
    }
    EXPECT_EQ(checker.stale(), 0) << "first at " << checker.firstStale();
  }
}

TEST_F(RunLoop, HundredthSsrWinsANormalRun) {
  const DrawOnly strategy;
  Reporter reporter = Reporter::ofGame();
  for (const SimMode mode : {SimMode::normal, SimMode::hard}) {
    const RunResult r = playStaged(
        {mode, 1000, {}}, strategy,
        [](PlayerData& run) {
          run.inv.Add(CardData::SSR, 99);
          run.money = 1'000'000;
        },
        7, RunExtras{.reporter = &reporter});
    EXPECT_EQ(r.end, RunEnd::victory);
    EXPECT_EQ(r.ssrHeld, 100);
    EXPECT_EQ(r.ssrDrawn, 1);
    EXPECT_EQ(r.day, 1);
    EXPECT_EQ(GData::minDaysBeat(), 1);
    const std::string_view clear =
        mode == SimMode::hard ? AchievementMgr::HARD_CLEAR : AchievementMgr::CLEAR;
    EXPECT_TRUE(AchievementMgr::instance().dumpData().find(clear)->complete());
  }
}

// The fatal hundredth ends the run once, by its victory: the death's
// bookkeeping never follows, and no later check ends the won run again.
TEST_F(RunLoop, HundredthSsrDrawnWhileCrazyIsStillAVictory) {
  const DrawOnly strategy;
  Reporter reporter = Reporter::ofGame();
  const RunResult r = playStaged(
      {SimMode::normal, 1000, {}}, strategy,
      [](PlayerData& run) {
        run.inv.Add(CardData::SSR, 99);
        run.money = 1'000'000;
        run.mind = 0;
        run.mindState = PlayerData::eMindState::crazy;
      },
      7, RunExtras{.reporter = &reporter});
  EXPECT_EQ(r.end, RunEnd::victory);
  EXPECT_EQ(r.ssrHeld, 100);
  EXPECT_EQ(GData::deadCount(), 1) << "one run ended";
  EXPECT_FALSE(AchievementMgr::instance().dumpData().find(AchievementMgr::DIE_TYPE4)->complete());
  PlayerData& run = PlayerData::instance();
  EXPECT_TRUE(run.won);
  EXPECT_EQ(checkAfterSsr(run), SsrCheck::goesOn);
  EXPECT_FALSE(winRun(run));
  EXPECT_EQ(GData::deadCount(), 1);
}

TEST_F(RunLoop, SsrDrawnWhileCrazyKillsOtherwise) {
  const DrawOnly strategy;
  // The same state as above without the 99 SSR, so the first one drawn is far from winning.
  const RunResult r = playStaged({SimMode::normal, 1000, {}}, strategy, [](PlayerData& run) {
    run.money = 1'000'000;
    run.mind = 0;
    run.mindState = PlayerData::eMindState::crazy;
  });
  EXPECT_EQ(r.end, RunEnd::death);
  EXPECT_EQ(r.cause, 3);
  EXPECT_EQ(r.ssrHeld, 1);
  EXPECT_EQ(r.daysPlayed, 1);
  // The game-over screen's fatesand is in the run's tally.
  EXPECT_FLOAT_EQ(r.fatesand, 1.0f + 1.0f);
}

TEST_F(RunLoop, HundredSsrWinNothingOutsideNormalPlay) {
  const DrawOnly strategy;
  // Shared by the three modes: the next SSR would be the hundredth, and 5000 money pays for 500
  // draws.
  const auto stage = [](PlayerData& run) {
    run.inv.Add(CardData::SSR, 99);
    run.money = 5000;
  };
  const RunResult survive = playStaged({SimMode::survive, 2, {}}, strategy, stage);
  // Only victory is ruled out, because the castaway may either die or reach the cap of day 2.
  EXPECT_NE(survive.end, RunEnd::victory);
  const RunResult combo = playStaged({SimMode::combo100, 1000, {}}, strategy, stage);
  EXPECT_EQ(combo.end, RunEnd::comboOver);
  EXPECT_EQ(combo.draws, 500);  // 5000 money, 10 a draw
  const RunResult trade = playStaged({SimMode::trade, 1000, {}}, strategy, stage);
  EXPECT_EQ(trade.end, RunEnd::tradeOver);
  EXPECT_EQ(trade.draws, 0);  // a trade run cannot draw
}

TEST_F(RunLoop, HardRunIsExecutedOnTheNightThatEndsDay60) {
  const Idle idle;
  // Starting at day 60 means only one day is played: daysPlayed counts days the player went
  // through, not the day number.
  const RunResult r =
      playStaged({SimMode::hard, 1000, {}}, idle, [](PlayerData& run) { run.days = 60; });
  EXPECT_EQ(r.end, RunEnd::death);
  EXPECT_EQ(r.cause, 4);
  EXPECT_EQ(r.day, 61);
  EXPECT_EQ(r.daysPlayed, 1);
}

TEST_F(RunLoop, SurviveRunsHaveNoDeadlineAndStopAtTheCap) {
  const Idle idle;
  // Day 500 lies beyond the 365-day deadline of a normal run. The nights of days 500 and 501 leave
  // the counter at 502, and the high hp and water keep the castaway alive through both.
  const RunResult r = playStaged({SimMode::survive, 501, {}}, idle, [](PlayerData& run) {
    run.days = 500;
    run.hp = 100;
    run.water = 100;
  });
  EXPECT_EQ(r.end, RunEnd::capped);
  EXPECT_EQ(r.day, 502);
  EXPECT_EQ(r.daysPlayed, 2);
}

TEST_F(RunLoop, TradeRunGetsItsStockAndDailyRankCards) {
  const Idle idle;
  const RunResult r = playStaged({SimMode::trade, 1000, {}}, idle, [](PlayerData&) {});
  // The singleton still holds the finished run, so its stock can be read after playStaged returns.
  const PlayerData& run = PlayerData::instance();
  EXPECT_EQ(r.end, RunEnd::tradeOver);
  // A trade run starts without money, and Idle sells nothing.
  EXPECT_EQ(r.finalMoney, 0);
  // Ten of each card to start, then C 10, B 8, A 6, R 4, SR 2 after each of 20 nights.
  for (int rank = 0; rank <= 4; ++rank)
    EXPECT_EQ(run.inv.getCount(rank), 10 + 20 * (10 - 2 * rank));
  // The nightly cards stop at SR, which ends at 10 + 20 · 2 = 50. SSR is in neither the opening
  // stock nor the nightly cards, and food gets no nightly cards, so it keeps its opening ten.
  EXPECT_EQ(run.inv.getCount(CardData::SSR), 0);
  EXPECT_EQ(run.inv.getCount(CardData::FOOD), 10);
}

TEST_F(RunLoop, SellingPaysTodaysPrice) {
  // Sells one food on the first day of a trade run, then idles.
  class SellOneFood final : public Strategy {
   public:
    std::string_view name() const override { return "sell-one"; }
    Care care(const Situation&) const override { return Care::none; }
    MarketMove market(const Situation& s) const override {
      // The stock itself limits this to one sale: after it nine are left, and no night brings food
      // back to ten.
      return s.count(card::FOOD) == 10 ? MarketMove::sell(card::FOOD) : MarketMove::leave();
    }
    bool draw(const Situation&) const override { return false; }
  };
  const SellOneFood strategy;
  int price = 0;
  // The price is noted before the first day is played, because the sale happens at that day's
  // price and later days may have others.
  const RunResult r = playStaged({SimMode::trade, 1000, {}}, strategy, [&](PlayerData& run) {
    price = run.tradeSys.getPrice(CardData::FOOD);
  });
  // The run starts with no money and sells once, so the final money is exactly that price.
  EXPECT_EQ(r.finalMoney, price);
  EXPECT_EQ(PlayerData::instance().inv.getCount(CardData::FOOD), 9);
}

// Nothing continues a simulated run from its file, so no night writes it;
// the death still closes the run (counted, and no file left behind).
TEST_F(RunLoop, NightsWriteNoRunFileAndDeathClosesTheRun) {
  const Idle idle;
  const float balanceBefore = GData::money();
  const RunResult r = playStaged({SimMode::normal, 1000, {}}, idle, [](PlayerData&) {});
  ASSERT_EQ(r.end, RunEnd::death);
  EXPECT_EQ(game_.store().fileWrites(PlayerData::FILE_NORMAL), 0);
  EXPECT_FALSE(game_.store().fileExists(PlayerData::FILE_NORMAL));
  EXPECT_FALSE(game_.store().fileExists(PlayerData::FILE_HARD));
  EXPECT_EQ(GData::deadCount(), 1);
  // 0.1 for every night and 1 for the death; an idle castaway draws no SSR.
  EXPECT_NEAR(r.fatesand, 0.1f * static_cast<float>(r.daysPlayed) + 1.0f, 1e-4);
  EXPECT_NEAR(GData::money() - balanceBefore, r.fatesand, 1e-3);
}

// Nobody listens to a run of the runs report: no achievement moves and the
// registry is never written, however long the run.
TEST_F(RunLoop, WithNobodyListeningNoAchievementIsReported) {
  const CautiousStrategy cautious;
  RunPlayer player({SimMode::normal, 1000, {}}, cautious);
  for (std::uint64_t n = 0; n < 20; ++n) player.play(runSeed(5, n));
  for (const AchievementData& a : AchievementMgr::instance().dumpData().entries()) {
    EXPECT_EQ(a.cur, 0) << a.achievementKey;
  }
  EXPECT_EQ(game_.store().fileWrites("achievementData.txt"), 0);
}

struct ResurrectionCase {
  const char* name;
  Resurrect policy;
  float balance;      // fatesand before the run
  int resurrections;  // times the starving castaway is bought back
};

class Resurrections : public RunLoop, public ::testing::WithParamInterface<ResurrectionCase> {};

// An idle castaway starves on the first night; its 0.1 and the game-over
// screen's 1 fatesand come first, then the player buys the run back for 60
// while the policy and the balance allow.
TEST_P(Resurrections, BuyTheRunBackWhileThePolicyAndTheBalanceAllow) {
  const ResurrectionCase& c = GetParam();
  GData::addMoney(c.balance);
  const Idle idle;
  const RunResult r = playStaged(
      {SimMode::normal, 1000, {}}, idle, [](PlayerData& run) { run.hp = 1; }, 7,
      RunExtras{.resurrect = c.policy});
  EXPECT_EQ(r.end, RunEnd::death);
  EXPECT_TRUE(r.cause == 1 || r.cause == 2) << r.cause;  // hunger, or thirst after a revival
  EXPECT_EQ(r.resurrections, c.resurrections);
  // Every death closed the run once; every night and death paid its fatesand.
  EXPECT_EQ(GData::deadCount(), c.resurrections + 1);
  const float expected = c.balance + 0.1f * static_cast<float>(r.daysPlayed) +
                         1.0f * static_cast<float>(c.resurrections + 1) -
                         60.0f * static_cast<float>(c.resurrections);
  EXPECT_NEAR(GData::money(), expected, 1e-3);
  // A revived castaway lives on from the day it died, with full needs.
  if (c.resurrections > 0) {
    EXPECT_GT(r.daysPlayed, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Policies, Resurrections,
    ::testing::Values(ResurrectionCase{"NeverWhateverTheBalance", Resurrect::never, 500.0f, 0},
                      ResurrectionCase{"ShortOfThePrice", Resurrect::whenAffordable, 58.5f, 0},
                      ResurrectionCase{"JustThePrice", Resurrect::whenAffordable, 59.0f, 1},
                      ResurrectionCase{"TwiceFor130", Resurrect::whenAffordable, 130.0f, 2}),
    [](const ::testing::TestParamInfo<ResurrectionCase>& info) {
      return std::string(info.param.name);
    });

// A fatal SSR bought back: the castaway is back the same day and draws on.
TEST_F(RunLoop, ARunBoughtBackAfterAFatalDrawGoesOnTheSameDay) {
  GData::addMoney(60.0f);
  const DrawOnly strategy;
  const RunResult r = playStaged(
      {SimMode::normal, 1000, {}}, strategy,
      [](PlayerData& run) {
        run.money = 1'000'000;
        run.mind = 0;
        run.mindState = PlayerData::eMindState::crazy;
        run.cardWeight.fill(0);
        run.cardWeight[CardData::SSR] = 1;
      },
      7, RunExtras{.resurrect = Resurrect::whenAffordable});
  EXPECT_EQ(r.resurrections, 1);
  // Revived with a full mind, the castaway draws SSR cards on: each lifts
  // the mind, so the hundredth wins the run on its first day.
  EXPECT_EQ(r.end, RunEnd::victory);
  EXPECT_EQ(r.ssrHeld, 100);
  EXPECT_EQ(r.daysPlayed, 1);
}

// Watches whatever it is asked to and answers as told.
class FakeVideo final : public VideoWatcher {
 public:
  explicit FakeVideo(bool pays) : pays_(pays) {}
  bool watch(std::string_view scenario) override {
    watched.emplace_back(scenario);
    return pays_;
  }
  std::vector<std::string> watched;

 private:
  bool pays_;
};

// A castaway in danger is offered the kit after the night; its video's
// reward brings 3 food, 3 water and 3 tranquilizers.
TEST_F(RunLoop, TheFirstAidKitComesWithItsVideo) {
  for (const bool pays : {true, false}) {
    FakeVideo video(pays);
    const Idle idle;
    int foodBefore = 0;
    const RunResult r = playStaged(
        {SimMode::normal, 1000, {}}, idle,
        [&](PlayerData& run) {
          run.hp = 30;  // below 20 after the first night
          foodBefore = run.inv.getCount(CardData::FOOD);
        },
        7, RunExtras{.firstAidVideo = &video});
    SCOPED_TRACE(pays ? "a video that pays" : "a video closed early");
    ASSERT_FALSE(video.watched.empty());
    EXPECT_EQ(video.watched.front(), ADMgr::instance().SID_FAK());
    if (pays) {
      // Taken at once, then not again for eleven nights.
      EXPECT_GE(r.firstAidKits, 1);
      EXPECT_EQ(static_cast<int>(video.watched.size()), r.firstAidKits);
      EXPECT_GE(PlayerData::instance().inv.getCount(CardData::FOOD), foodBefore + 3);
    } else {
      EXPECT_EQ(r.firstAidKits, 0);
      EXPECT_EQ(PlayerData::instance().inv.getCount(CardData::FOOD), foodBefore);
    }
  }
}

TEST_F(RunLoop, GearLevelsReachTheRun) {
  const Idle idle;
  RunPlayer player({SimMode::normal, 1000, GearLevels{.ssr = 15}}, idle);
  // The weights are ready once begin returns, so no day has to be played. The seed also decides
  // the talents, which is why the check below is a lower bound of 19 and not an exact weight.
  player.begin(1);
  // Level 15 adds 17 to the SSR weight of 5, whatever the talents add.
  EXPECT_GE(PlayerData::instance().cardWeight[CardData::SSR], 5 + 17 - 3);
}

TEST_F(RunLoop, SituationMirrorsTheRun) {
  const Idle idle;
  RunPlayer player({SimMode::normal, 1000, {}}, idle);
  player.begin(5);
  PlayerData& run = PlayerData::instance();
  // Values a new run would be unlikely to have by chance, so a field that readSituation failed to
  // fill would stand out.
  run.inv.Add(CardData::M_MIND, 2);
  run.inv.Add(CardData::C, 4);
  run.disease = PlayerData::eDisease::scurvy;
  run.mind = 59;
  run.mindState = PlayerData::eMindState::depress;
  Situation s;
  RunPlayer::readSituation(run, s);
  RunPlayer::readMarket(run, s);
  // The strategies' card ids and the rules' CardData ids must agree: the two M_MIND added above
  // are read back as TRANQUILIZER.
  EXPECT_EQ(s.count(card::TRANQUILIZER), 2);
  EXPECT_EQ(s.count(card::C), 4);
  EXPECT_EQ(s.sickness, Sickness::scurvy);
  EXPECT_EQ(s.cure(), CardData::M_VC);
  EXPECT_EQ(s.mood, Mood::depress);
  EXPECT_EQ(s.money, run.money);
  ASSERT_EQ(s.offerCount, 3);
  for (const Offer& o : s.offers) {
    const std::string* text = run.tradeSys.todayDealCardDc.find(o.supply);
    // Has to stop the test here, because the next line dereferences the pointer.
    ASSERT_NE(text, nullptr);
    // The rules keep an offer as text, rank then count: five cards of rank 2 are "2_5". The
    // situation holds the two numbers apart, so they are joined again to compare.
    EXPECT_EQ(*text, std::to_string(o.rank) + "_" + std::to_string(o.count));
  }
  // Relies on the ids from FOOD to M_MIND being consecutive, with a price and a base price for
  // each.
  for (int id = CardData::FOOD; id <= CardData::M_MIND; ++id) {
    EXPECT_EQ(s.priceOf(id), run.tradeSys.getPrice(id));
    EXPECT_EQ(s.basePriceOf(id), *CardData::basePriceDc.find(id));
  }
}

}  // namespace
}  // namespace castaway::sim
