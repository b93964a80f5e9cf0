#include <gtest/gtest.h>

#include <string>

#include "app/sim/lib/ad_video.h"
#include "app/sim/lib/career_batch.h"
#include "app/sim/lib/career_player.h"
#include "app/sim/lib/day_histogram.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "quiet_log.h"
#include "services/ads/ad_mgr.h"
#include "support/fresh_game.h"
#include "support/param_names.h"

namespace castaway::sim {
namespace {

// A spread reads its quantiles as the runs report's day histogram does, and
// two halves merged either way round give the same figures.
TEST(Spread, QuantilesAsTheDayHistogramInAnyMergeOrder) {
  Spread a, b;
  DayHistogram days;
  for (int i = 0; i < 101; ++i) {
    const int value = (i * 37) % 50 + (i % 7 == 0 ? 400 : 0);
    (i % 3 == 0 ? a : b).add(value);
    days.add(value);
  }
  Spread ab = a, ba = b;
  ab.merge(b);
  ba.merge(a);
  ab.settle();
  ba.settle();
  EXPECT_EQ(ab.count(), 101);
  for (const double p : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
    EXPECT_DOUBLE_EQ(ab.quantile(p), days.quantile(p)) << p;
    EXPECT_DOUBLE_EQ(ba.quantile(p), ab.quantile(p)) << p;
  }
  EXPECT_DOUBLE_EQ(ab.mean(), days.mean());
  EXPECT_EQ(ab.atOrBelow(49), days.atOrBefore(49));
  EXPECT_EQ(ab.max(), days.maxDay());
  EXPECT_EQ(Spread{}.quantile(0.5), 0.0);
}

struct ShoppingCase {
  const char* name;
  GearPolicy policy;
  float balance;
  int reserve;
  GearLevels bought;
  float left;
};

class GearShopping : public ::testing::TestWithParam<ShoppingCase> {};

// The policies against the tracks' prices: every track's first levels cost
// 10 (SSR's second 20, earn's first 100).
TEST_P(GearShopping, BuysByThePolicyAndKeepsTheReserve) {
  const ShoppingCase& c = GetParam();
  const testing::QuietLog quiet;
  castaway::testing::FreshGame game(1);
  GData::addMoney(c.balance);
  const GearPurchase purchase = buyGear(c.policy, c.reserve);
  EXPECT_EQ(currentGearLevels(), c.bought);
  EXPECT_NEAR(GData::money(), c.left, 1e-3);
  EXPECT_NEAR(purchase.spent, c.balance - c.left, 1e-3);
  const std::array<int, kGearTracks> levels = gearArray(c.bought);
  EXPECT_EQ(purchase.levels, levels[0] + levels[1] + levels[2] + levels[3] + levels[4] + levels[5]);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, GearShopping,
    ::testing::Values(ShoppingCase{"NoneBuysNothing", GearPolicy::none, 500.0f, 0, {}, 500.0f},
                      // Ties go to the first track: ssr's first level (10), food's first
                      // five (10 each, before its sixth's 20), then water's.
                      ShoppingCase{"CheapestFirst", GearPolicy::cheapest, 85.0f, 0,
                                   GearLevels{.ssr = 1, .food = 5, .water = 2}, 5.0f},
                      ShoppingCase{"CheapestKeepsTheReserve", GearPolicy::cheapest, 85.0f, 60,
                                   GearLevels{.ssr = 1, .food = 1}, 65.0f},
                      // SSR levels cost 10, 20, 100: the third is out of reach, and
                      // nothing else is bought meanwhile.
                      ShoppingCase{"SsrFirstWaitsForTheSsrTrack", GearPolicy::ssrFirst, 85.0f, 0,
                                   GearLevels{.ssr = 2}, 55.0f}),
    [](const ::testing::TestParamInfo<ShoppingCase>& info) {
      return std::string(info.param.name);
    });

// The first-aid kit's video goes through the ad manager and the simulated
// service: it loads, plays and pays the scenario it was shown for, once per
// show, again and again.
TEST(AdVideo, PaysTheScenarioItWasShownFor) {
  const testing::QuietLog quiet;
  castaway::testing::FreshGame game(1);
  AdVideo video;
  const std::string kit = ADMgr::instance().SID_FAK();
  ASSERT_FALSE(kit.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(video.watch(kit)) << i;
}

// A small career for the tests below: no gear bought unless asked, a
// handful of runs.
CareerOptions smallCareer() {
  CareerOptions o;
  o.careers = 1;
  o.gearPolicy = GearPolicy::none;
  o.maxRuns = 6;
  o.jobs = 1;
  return o;
}

CareerResult playOne(const CareerOptions& o, std::uint64_t seed = 3) {
  const testing::QuietLog quiet;
  CareerTally tally;
  CareerPlayer player(o);
  return player.play(seed, tally);
}

// The daily bonus (10 fatesand without daily gear) is paid once per
// calendar day, whatever number of runs the player's day holds.
TEST(Career, TheDailyBonusComesOncePerCalendarDay) {
  for (const int perDay : {1, 2, 3, 6}) {
    CareerOptions o = smallCareer();
    o.runsPerDay = perDay;
    const CareerResult r = playOne(o);
    SCOPED_TRACE(perDay);
    ASSERT_FALSE(r.won);  // six runs without gear: no victory for this seed
    EXPECT_EQ(r.runs, 6);
    EXPECT_EQ(r.calendarDays, 6 / perDay);
    EXPECT_NEAR(r.dailyBonus, 10.0f * static_cast<float>(6 / perDay), 1e-3);
  }
}

struct FeeCase {
  const char* name;
  GearPolicy policy;
  int maxRuns;
  int refused;
  float fees;
};

class CareerFees : public ::testing::TestWithParam<FeeCase> {};

// A trade run costs 2: with the first day's bonus in the balance it is
// paid, the modes then take turns; with the bonus spent on gear first, it
// is passed over for the free normal run.
TEST_P(CareerFees, APaidModeIsEnteredWhenTheBalanceHoldsItsFee) {
  const FeeCase& c = GetParam();
  CareerOptions o = smallCareer();
  o.modes = {SimMode::trade, SimMode::normal};
  o.gearPolicy = c.policy;
  o.maxRuns = c.maxRuns;
  const CareerResult r = playOne(o);
  EXPECT_EQ(r.runs, c.maxRuns);
  EXPECT_EQ(r.entriesRefused, c.refused);
  EXPECT_NEAR(r.feesPaid, c.fees, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CareerFees,
    ::testing::Values(FeeCase{"PaidInTurn", GearPolicy::none, 4, 0, 4.0f},
                      FeeCase{"PassedOverWhenSpent", GearPolicy::cheapest, 1, 1, 0.0f}),
    [](const ::testing::TestParamInfo<FeeCase>& info) { return std::string(info.param.name); });

// What the player's choices bring about in the runs: the kit's video
// watched or not, dead runs bought back or not.
TEST(Career, TheKitAndTheResurrectionFollowThePolicies) {
  CareerOptions o = smallCareer();
  o.maxRuns = 20;
  o.firstAidKit = false;
  const CareerResult plain = playOne(o);
  EXPECT_EQ(plain.firstAidKits, 0);
  EXPECT_EQ(plain.resurrections, 0);

  o.firstAidKit = true;
  o.resurrect = Resurrect::whenAffordable;
  const CareerResult full = playOne(o);
  EXPECT_GT(full.firstAidKits, 0);
  EXPECT_GT(full.resurrections, 0);
}

// The report, made of careers each seeded from its number, is the same on
// one thread and on three, chart included.
TEST(Career, SameReportWhateverTheJobs) {
  const testing::QuietLog quiet;
  CareerOptions o;
  o.careers = 9;
  o.maxRuns = 40;
  o.resurrect = Resurrect::whenAffordable;
  o.seed = 5;
  o.jobs = 1;
  const CareerReport one = playCareers(o);
  o.jobs = 3;
  const CareerReport three = playCareers(o);
  const auto withoutTiming = [](const CareerReport& r) {
    nlohmann::ordered_json j = careerReportJson(r);
    for (const char* key : {"daysPerSecond", "jobs", "seconds"}) j.erase(key);
    return j;
  };
  EXPECT_EQ(three.jobs, 3);
  EXPECT_EQ(withoutTiming(one), withoutTiming(three));
  EXPECT_EQ(one.tally.careers, 9);
  EXPECT_EQ(one.tally.atRun.front(), 9);  // every career plays its first run
  EXPECT_GT(one.tally.won, 0);
  EXPECT_LE(one.tally.runsToWin.max(), 40);
}

}  // namespace
}  // namespace castaway::sim
