/*
 * Checks that gear levels are bought from the player's balance, stop at a top level and survive in
 * the save store. The fixture prepares GData first, because the lvUp calls spend its money.
 * FateGearData::fateData() then hands out the gear of the running game, with its levels read from
 * entries written under the gear password. Stored entries are therefore planted before that call,
 * and the gear is fetched again after a restart.
 */
#include "profile/fate_gear_data.h"

#include <gtest/gtest.h>

#include <numeric>

#include "profile/gdata.h"
#include "support/fresh_game.h"
#include "support/param_names.h"

namespace castaway {
namespace {

class FateGearTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GData::init();
    GData::initMoney();
  }
  // addMoney takes a change, not a target, so the current balance is subtracted first.
  void setBalance(float amount) { GData::addMoney(amount - GData::money()); }
  const std::string& gearPassword() { return fresh.context().settings().gearPassword; }

  testing::FreshGame fresh;
};

TEST_F(FateGearTest, NewProfileValues) {
  const FateGearData& gear = FateGearData::fateData();
  EXPECT_EQ(gear.ssr(), 0);
  EXPECT_EQ(gear.food(), 0);
  EXPECT_EQ(gear.water(), 0);
  EXPECT_EQ(gear.medic(), 0);
  EXPECT_EQ(gear.daily(), 0);
  EXPECT_EQ(gear.earnMoney(), 10);
  EXPECT_EQ(gear.toString(), "ssr:0 food:0 water:0 medic:0dialyBonus:0 earn:10");
}

// Each sum is what a track costs from level zero to its top. The integer start value 0 keeps the
// addition in whole numbers.
TEST(FateGearTables, WholeTrackCosts) {
  const auto total = [](const auto& prices) {
    return std::accumulate(prices.begin(), prices.end(), 0);
  };
  EXPECT_EQ(total(FateGearData::SSRMoneyAry), 11730);
  EXPECT_EQ(total(FateGearData::foodMoneyAry), 4800);
  EXPECT_EQ(total(FateGearData::waterMoneyAry), 4800);
  EXPECT_EQ(total(FateGearData::medicMoneyAry), 1890);
  EXPECT_EQ(total(FateGearData::dailyMoneyAry), 1480);
  EXPECT_EQ(total(FateGearData::earnMoneyAry), 10000);
}

// The first level costs 10, so a balance of exactly 10 must be enough and leave "0.0". The second
// try then fails for lack of money and must leave both the level and its entry at 1.
TEST_F(FateGearTest, ExactBalanceBuysAndTheNextLevelIsRefused) {
  FateGearData& gear = FateGearData::fateData();
  setBalance(10.0f);
  EXPECT_TRUE(gear.lvUpSSR());
  EXPECT_EQ(GData::fixMoney(), "0.0");
  EXPECT_EQ(gear.ssr(), 1);
  EXPECT_FALSE(gear.lvUpSSR());
  EXPECT_EQ(gear.SSRLv(), 1);
  const auto stored = readEntryAs<std::int32_t>(fresh.store(), "fatessr", gearPassword());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored.value(), 1);
}

TEST_F(FateGearTest, ShortBalanceChangesNothing) {
  FateGearData& gear = FateGearData::fateData();
  setBalance(9.9f);
  // Setting the balance writes the fatesand entry itself, so the count is taken afterwards. An
  // equal count later shows that the refusal stored nothing.
  const int writes = fresh.store().entryWrites(GData::kFatesand);
  EXPECT_FALSE(gear.lvUpFood());
  EXPECT_EQ(gear.foodLv(), 0);
  EXPECT_FLOAT_EQ(GData::money(), 9.9f);
  EXPECT_EQ(fresh.store().entryWrites(GData::kFatesand), writes);
  EXPECT_FALSE(fresh.store().entryExists("fatefood"));
}

TEST_F(FateGearTest, TopLevelIsRefusedWhateverTheBalance) {
  FateGearData& gear = FateGearData::fateData();
  // The level accessors return references, which lets the test jump straight to the tops, 10 and
  // 15. The balance exceeds the cost of a whole track, so the refusal can come only from the
  // level.
  gear.medicLv() = 10;
  gear.SSRLv() = 15;
  setBalance(100000.0f);
  EXPECT_FALSE(gear.lvUpMedic());
  EXPECT_FALSE(gear.lvUpSSR());
  EXPECT_EQ(GData::money(), 100000.0f);
}

TEST_F(FateGearTest, FoodAndWaterShareTablesButNotLevels) {
  FateGearData& gear = FateGearData::fateData();
  setBalance(100.0f);
  EXPECT_TRUE(gear.lvUpFood());
  EXPECT_EQ(gear.foodLv(), 1);
  EXPECT_EQ(gear.waterLv(), 0);
}

TEST_F(FateGearTest, LevelsSurviveARestart) {
  setBalance(1000.0f);
  FateGearData& gear = FateGearData::fateData();
  ASSERT_TRUE(gear.lvUpEarn());
  ASSERT_TRUE(gear.lvUpDaily());
  ASSERT_TRUE(gear.lvUpDaily());
  fresh.restart();
  const FateGearData& loaded = FateGearData::fateData();
  // Earning starts at 10, so one bought level reads back as 11.
  EXPECT_EQ(loaded.earnMoney(), 11);
  EXPECT_EQ(loaded.daily(), 2);
}

struct StoredLevelCase {
  const char* key;
  std::int32_t stored;
  int expectedLevel;
};

class StoredLevelTest : public FateGearTest,
                        public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevelTest, OutOfRangeLevelsAreClamped) {
  const StoredLevelCase& c = GetParam();
  // The entry must be in place before fateData() is called, since the levels are read then. A
  // stored 99 becomes 15, and -3 becomes 0.
  fresh.store().writeEntry(c.key, c.stored, gearPassword());
  FateGearData& gear = FateGearData::fateData();
  const int level = std::string_view(c.key) == "fatemedic" ? gear.medicLv() : gear.SSRLv();
  EXPECT_EQ(level, c.expectedLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevelCase{"fatessr", 7, 7}, StoredLevelCase{"fatessr", 99, 15},
                      StoredLevelCase{"fatessr", -3, 0}, StoredLevelCase{"fatemedic", 11, 10}),
    [](const ::testing::TestParamInfo<StoredLevelCase>& info) {
      return castaway::testing::namePart(std::string(info.param.key) + " stored " +
                                         std::to_string(info.param.stored));
    });

TEST_F(FateGearTest, UnreadableLevelStartsAtZeroAndIsReported) {
  fresh.store().writeEntry("fatewater", std::int32_t{4}, "not the gear password");
  const FateGearData& gear = FateGearData::fateData();
  EXPECT_EQ(gear.water(), 0);
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  EXPECT_EQ(fresh.context().loadFailures()[0].what, "fate gear");
}

}  // namespace
}  // namespace castaway
