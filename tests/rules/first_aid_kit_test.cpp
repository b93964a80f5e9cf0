/*
 * Checks rules that read or change a run between draws: when the first aid kit is due and what it
 * hands over, which comic the needs call for, on which days the market offers its video refresh,
 * and what buying a dead run back costs. Most tests walk a table whose rows sit on both sides of a
 * limit. A row's values are written straight into the run from plainRun(), the rule is called, and
 * its answer is compared with the row. Where a rule changes the run, the fields it must leave
 * alone are checked as well.
 */
#include "rules/first_aid_kit.h"

#include <gtest/gtest.h>

#include "rules/castaway_looks.h"
#include "rules/market_flows.h"
#include "rules/resurrection.h"
#include "rules_fixture.h"

namespace castaway {
namespace {

using testing::RulesTest;

// The kit is due more than ten nights after the last one, while a need is
// below 20.
TEST_F(RulesTest, TheFirstAidKitIsDueAfterTenNightsToACastawayInDanger) {
  // One need at 19 is enough, while three at 20 are not. Ten nights refuse even with all needs at
  // 5, and eleven allow it. A new run's count starts at 99, so the first night's 100 does not hold
  // the kit back.
  const struct {
    const char* name;
    int hp, water, mind, nights;
    bool due;
  } cases[] = {
      {"all needs at 20", 20, 20, 20, 50, false},
      {"health 19", 19, 20, 20, 50, true},
      {"water 19", 20, 19, 20, 50, true},
      {"mind 19", 20, 20, 19, 50, true},
      {"ten nights", 5, 5, 5, 10, false},
      {"eleven nights", 20, 20, 5, 11, true},
      {"a new run's first night", 5, 100, 100, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& run = plainRun();
    run.hp = c.hp;
    run.water = c.water;
    run.mind = c.mind;
    run.dayFirstAidKit = c.nights;
    EXPECT_EQ(firstAidKitDue(run), c.due);
  }
}

TEST_F(RulesTest, TheFirstAidKitGivesThreeFoodWaterAndTranquilizersAndStartsTheCountAgain) {
  PlayerData& run = plainRun();
  // Two waters held beforehand show that the kit adds to the stock: 2 + 3 = 5.
  run.inv.Add(CardData::WATER, 2);
  run.hp = 5;
  run.dayFirstAidKit = 30;
  const FirstAidKit kit = grantFirstAidKit(run);
  ASSERT_EQ(kit.cards.size(), 3u);
  EXPECT_EQ(kit.cards[0].card, CardData::FOOD);
  EXPECT_EQ(kit.cards[1].card, CardData::WATER);
  EXPECT_EQ(kit.cards[2].card, CardData::M_MIND);
  for (const FirstAidKit::Cards& cards : kit.cards) EXPECT_EQ(cards.count, 3);
  EXPECT_EQ(run.inv.getCount(CardData::FOOD), 3);
  EXPECT_EQ(run.inv.getCount(CardData::WATER), 5);
  EXPECT_EQ(run.inv.getCount(CardData::M_MIND), 3);
  EXPECT_EQ(run.dayFirstAidKit, 0);
  // Health is still 5, so a need is still in danger; it is the count set back to 0 that refuses a
  // second kit.
  EXPECT_FALSE(firstAidKitDue(run)) << "not again for eleven nights";
  EXPECT_EQ(run.hp, 5) << "the cards, not their effect";
}

// The comic after a draw: madness before hunger before thirst.
TEST_F(RulesTest, TheCastawaysLooksAfterADraw) {
  // A need counts as low from 29 down. The row 29, 5, 100 is low on both food and water, and
  // hunger wins although water is the lower.
  const struct {
    int hp, water, mind;
    Looks looks;
  } cases[] = {{100, 100, 100, Looks::well},
               {29, 5, 100, Looks::starving},
               {30, 29, 100, Looks::parched},
               {5, 5, 29, Looks::crazed},
               {30, 30, 30, Looks::well}};
  for (const auto& c : cases) {
    PlayerData& run = plainRun();
    run.hp = c.hp;
    run.water = c.water;
    run.mind = c.mind;
    // The mind's number and its state are separate fields, so the state is derived here to keep
    // the two in agreement.
    run.mindState = PlayerData::mindStateFor(c.mind);
    EXPECT_EQ(looksOf(run), c.looks) << c.hp << " " << c.water << " " << c.mind;
  }
}

TEST_F(RulesTest, TheMarketsVideoRefreshIsOfferedEverySeventhDay) {
  // Day 0 divides by seven too, yet must not be offered.
  for (const int day : {0, 1, 6, 8, 13, 15}) EXPECT_FALSE(videoRefreshOffered(day)) << day;
  for (const int day : {7, 14, 70, 364}) EXPECT_TRUE(videoRefreshOffered(day)) << day;
}

// A balance of 60.0 buys a dead run back, leaving 0.0; 59.9 and 59.96 (shown
// as 60.0) do not. A living run and a won one are never charged.
TEST_F(RulesTest, AResurrectionCostsSixtyFatesandAndOnlyADeadRunTakesIt) {
  const struct {
    const char* name;
    float balance;
    bool dead;
    bool won;
    bool revived;
    Refusal why;
  } cases[] = {
      {"exactly 60", 60.0f, true, false, true, Refusal::none},
      {"59.9", 59.9f, true, false, false, Refusal::shortOfFatesand},
      {"59.96", 59.96f, true, false, false, Refusal::shortOfFatesand},
      {"alive", 500.0f, false, false, false, Refusal::notDead},
      {"won, then dead", 500.0f, true, true, false, Refusal::runWon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& run = plainRun();
    // Set outright, not added, so a row does not inherit what the row before it left.
    GData::fields().ary = c.balance;
    run.days = 40;
    run.water = -2;
    if (c.dead) run.die(DeathCause::thirst);
    run.won = c.won;
    // Counted after the death, so the difference below leaves out anything written before this
    // point.
    const int writes = fresh.store().fileWrites(PlayerData::FILE_NORMAL);
    // The price looks at the balance alone: the living and the won run can afford it with 500, and
    // only resurrect() refuses them.
    const ResurrectionPrice before = resurrectionPrice();
    EXPECT_EQ(before.price, 60);
    EXPECT_EQ(before.affordable, c.balance >= 60.0f);
    EXPECT_NEAR(before.shortBy, c.balance >= 60.0f ? 0.0f : 60.0f - c.balance, 1e-4);

    const Resurrection outcome = resurrect(run);
    EXPECT_EQ(outcome.revived, c.revived);
    EXPECT_EQ(outcome.why, c.why);
    EXPECT_FLOAT_EQ(GData::money(), c.revived ? c.balance - 60.0f : c.balance);
    EXPECT_EQ(run.isDie, c.dead && !c.revived);
    EXPECT_EQ(run.water, c.revived ? 100 : -2);
    EXPECT_EQ(fresh.store().fileWrites(PlayerData::FILE_NORMAL) - writes, c.revived ? 1 : 0)
        << "a revived run is saved at once";
    EXPECT_EQ(run.days, 40);
  }
}

}  // namespace
}  // namespace castaway
