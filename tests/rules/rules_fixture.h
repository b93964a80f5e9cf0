#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/core/random.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/player_data.h"
#include "support/fresh_game.h"

namespace castaway::testing {

// A fresh game per test, and runs set up without talents so that every
// number of a rule can be predicted.
class RulesTest : public ::testing::Test {
 protected:
  explicit RulesTest(std::uint64_t seed = 1) : fresh(seed) {}

  // A run without talents, set up as a new run of the mode would be.
  static PlayerData& plainRun(eGameMode mode = eGameMode::normal, bool hard = false) {
    GData::gameMode() = mode;
    GData::isHardMode() = hard;
    GData::limitDay() = hard ? GData::MAXDAY_60 : GData::MAXDAY;
    PlayerData& pd = PlayerData::createNewPlayer();
    pd.money = 100;
    pd.hp = 100;
    pd.days = 1;
    pd.water = 100;
    pd.mind = 100;
    pd.tradeSys = TradeSystem(false);
    pd.init();
    return pd;
  }

  // Makes every draw give this card.
  static void onlyCard(PlayerData& pd, std::int32_t id) {
    pd.cardWeight.fill(0);
    pd.cardWeight[static_cast<std::size_t>(id)] = 1;
  }

  // Completes the achievements that every night reports, so that long
  // loops of nights do not write the registry each time.
  static void completeNightlyAchievements() {
    for (const std::string_view id :
         {AchievementMgr::DAILY_DRAW_50, AchievementMgr::DAILY_DRAW_100,
          AchievementMgr::DAILY_DRAW_500, AchievementMgr::DAILY_DRAW_1000,
          AchievementMgr::DAILY_DRAW_2000, AchievementMgr::SURVIVAL_10, AchievementMgr::SURVIVAL_50,
          AchievementMgr::SURVIVAL_100, AchievementMgr::SURVIVAL_200,
          AchievementMgr::SURVIVAL_300}) {
      AchievementMgr::instance().unlockAchievement(id);
    }
  }

  // How many words the random source has given since `before` was copied
  // from it (up to 64), or -1: tells which rolls a rule made.
  static int drawsSince(Random before, const Random& now) {
    for (int k = 0; k <= 64; ++k) {
      Random a = before;
      Random b = now;
      bool same = true;
      for (int i = 0; i < 4 && same; ++i) same = a.next() == b.next();
      if (same) return k;
      before.next();
    }
    return -1;
  }

  FreshGame fresh;
};

// Bounds for an observed frequency of n trials with chance p: six standard
// deviations of a binomial proportion, sqrt(p(1-p)/n). A correct rule falls
// outside with a chance of about 2e-9 per check, so these never fail by
// chance; a wrong chance of the size that matters lies far outside.
inline double sixSigma(double p, double n) {
  return 6.0 * std::sqrt(p * (1.0 - p) / n);
}

#define EXPECT_FREQUENCY(count, trials, p)                                     \
  EXPECT_NEAR(static_cast<double>(count) / static_cast<double>(trials), (p),   \
              ::castaway::testing::sixSigma((p), static_cast<double>(trials))) \
      << "observed " << (count) << " of " << (trials)

}  // namespace castaway::testing
