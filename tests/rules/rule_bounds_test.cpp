// Caps and ranges of the rules checked one by one, each on its own rule, so
// that they hold whatever the order of the random draws (the pinned replays
// in roll_order_test.cpp see them only through whole runs): an SSR lifts
// the mind no higher than 100, food gives 5 to 8 health, and a night's
// sickness is any of the three.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "rules_fixture.h"

namespace castaway {
namespace {

using testing::RulesTest;
using eDisease = PlayerData::eDisease;

TEST_F(RulesTest, AnSsrLiftsTheMindByEightOrNineAndNeverAboveAHundred) {
  // The lift is the regain range (8 to 10) truncated: 8 or 9 (10 only when
  // the roll is exactly 1). Two hundred draws from each start meet both.
  struct Case {
    std::int32_t mind;
    std::int32_t low, high;
  };
  const Case cases[] = {{50, 58, 59},   {90, 98, 99},   {91, 99, 100},
                        {92, 100, 100}, {95, 100, 100}, {100, 100, 100}};
  for (const Case& c : cases) {
    PlayerData& pd = plainRun();
    onlyCard(pd, CardData::SSR);
    pd.money = 200 * PlayerData::DRAW_COST;
    std::int32_t lowest = 1000;
    std::int32_t highest = -1000;
    for (int i = 0; i < 200; ++i) {
      pd.mind = c.mind;
      pd.mindState = PlayerData::mindStateFor(c.mind);
      pd.drawCard();
      ASSERT_FALSE(pd.isDie) << "from mind " << c.mind;
      lowest = std::min(lowest, pd.mind);
      highest = std::max(highest, pd.mind);
    }
    EXPECT_EQ(lowest, c.low) << "from mind " << c.mind;
    EXPECT_EQ(highest, c.high) << "from mind " << c.mind;
    EXPECT_EQ(pd.inv.getCount(CardData::SSR), 200);
  }
}

TEST_F(RulesTest, FoodGivesFiveToEightHealthEachAboutAQuarterOfTheTime) {
  // The health range 5 to 9 truncated: 5, 6, 7 and 8 each a quarter of the
  // meals (9 only when the roll is exactly 1), within six sigma over 20000.
  PlayerData& pd = plainRun();
  constexpr int kMeals = 20000;
  std::array<int, 10> gains{};
  int outside = 0;
  for (int i = 0; i < kMeals; ++i) {
    pd.hp = 50;
    pd.inv.Add(CardData::FOOD, 1);
    ASSERT_TRUE(pd.eatFood());
    const std::int32_t gain = pd.hp - 50;
    if (gain < 5 || gain > 9) {
      ++outside;
    } else {
      ++gains[static_cast<std::size_t>(gain)];
    }
  }
  EXPECT_EQ(outside, 0);
  for (std::size_t gain = 5; gain <= 8; ++gain) {
    EXPECT_FREQUENCY(gains[gain], kMeals, 0.25) << "a gain of " << gain;
  }
  EXPECT_LE(gains[9], 2) << "a gain of 9 needs a roll of exactly 1";
}

TEST_F(RulesTest, ANightsSicknessIsFeverScurvyOrInfectionAThirdOfTheTimeEach) {
  completeNightlyAchievements();
  PlayerData& pd = plainRun();
  pd.perDisease = 1.5f;  // every healthy night makes the castaway sick
  constexpr int kNights = 30000;
  std::array<int, 4> kinds{};
  int unknown = 0;
  for (int n = 0; n < kNights; ++n) {
    pd.hp = pd.water = pd.mind = 100;
    pd.days = 2;
    pd.disease = eDisease::normal;
    pd.turnEnd();
    ASSERT_FALSE(pd.isDie);
    const auto kind = static_cast<std::size_t>(pd.disease);
    if (kind < kinds.size()) {
      ++kinds[kind];
    } else {
      ++unknown;
    }
  }
  EXPECT_EQ(unknown, 0);
  EXPECT_EQ(kinds[static_cast<std::size_t>(eDisease::normal)], 0) << "a night that spared him";
  for (const eDisease disease : {eDisease::fever, eDisease::scurvy, eDisease::infected}) {
    EXPECT_FREQUENCY(kinds[static_cast<std::size_t>(disease)], kNights, 1.0 / 3.0)
        << PlayerData::diseaseName(disease);
  }
}

}  // namespace
}  // namespace castaway
