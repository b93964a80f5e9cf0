#include "profile/fatesand_gifts.h"

#include <gtest/gtest.h>

#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

class FatesandGifts : public ::testing::Test {
 protected:
  testing::FreshGame fresh;
};

const auto at = LocalDateTime::fromCivil;

// The daily gear's value plus ten, once a calendar date, added to the
// balance; the title and the fate gear screen both claim it this way.
TEST_F(FatesandGifts, TheDailyBonusIsClaimedOnceADateWithTheDailyGearsValue) {
  const struct {
    const char* name;
    int dailyLevel;
    LocalDateTime now;
    std::optional<float> amount;
  } claims[] = {
      {"the first ever", 0, at(2026, 3, 5, 8, 0, 0), 10.0f},
      {"later that day", 0, at(2026, 3, 5, 23, 0, 0), std::nullopt},
      {"the next day, gear level 3", 3, at(2026, 3, 6, 0, 0, 1), 13.0f},
      {"the clock set back", 3, at(2026, 3, 1, 12, 0, 0), std::nullopt},
      {"the top gear level", 15, at(2026, 3, 9, 12, 0, 0), 25.0f},
  };
  float balance = 0.0f;
  for (const auto& c : claims) {
    SCOPED_TRACE(c.name);
    FateGearData::fateData().dailyBonusLv() = c.dailyLevel;
    const std::optional<float> amount = claimDailyBonus(c.now);
    EXPECT_EQ(amount, c.amount);
    balance += c.amount.value_or(0.0f);
    EXPECT_FLOAT_EQ(GData::money(), balance);
  }
}

TEST_F(FatesandGifts, AVideoGivesThreeFatesand) {
  GData::addMoney(1.5f);
  EXPECT_FLOAT_EQ(grantVideoFatesand(), 3.0f);
  EXPECT_FLOAT_EQ(GData::money(), 4.5f);
}

}  // namespace
}  // namespace castaway
