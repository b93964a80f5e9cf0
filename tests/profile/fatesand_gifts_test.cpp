#include "profile/fatesand_gifts.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/paths.h"
#include "platform/save/memory_save_store.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "support/cut_save_store.h"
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

// A program start on `disk` whose writes after the first `budget` are lost,
// the clock at `now`, the profile loaded.
struct CutStart {
  CutStart(MemorySaveStore& disk, int budget, const LocalDateTime& now) {
    GameContext::Services services;
    auto store = std::make_unique<testing::CutSaveStore>(disk, budget);
    cut = store.get();
    services.store = std::move(store);
    services.clock = std::make_unique<ManualClock>(now);
    services.settings.applyFile(paths::assetsDir() + "/settings.json");
    context = std::make_unique<GameContext>(std::move(services));
    scope = std::make_unique<ScopedGame>(*context);
    GData::init();
    GData::initMoney();
  }
  testing::CutSaveStore* cut = nullptr;
  std::unique_ptr<GameContext> context;
  std::unique_ptr<ScopedGame> scope;
};

// The program ended after any write of a claim: the next start on the same
// date pays what the claim did not, and never a second gift; the next date
// pays again.
TEST(DailyGiftAfterAKill, IsPaidExactlyOnceADateWhereverTheProgramEnded) {
  const LocalDateTime yesterday = at(2026, 3, 4, 20, 0, 0);
  const LocalDateTime today = at(2026, 3, 5, 9, 0, 0);
  const LocalDateTime later = at(2026, 3, 5, 21, 0, 0);
  const auto setUp = [&](MemorySaveStore& disk) {
    CutStart start(disk, testing::CutSaveStore::kNoCut, yesterday);
    GData::addMoney(5.0f);
    GData::recordDailyBonus(yesterday);
  };
  int claimWrites = 0;
  {
    MemorySaveStore disk;
    setUp(disk);
    CutStart start(disk, testing::CutSaveStore::kNoCut, today);
    ASSERT_EQ(claimDailyBonus(today), 10.0f);
    claimWrites = start.cut->writes();
  }
  ASSERT_GE(claimWrites, 2);
  for (int cut = 0; cut <= claimWrites; ++cut) {
    SCOPED_TRACE("the program ended after write " + std::to_string(cut));
    MemorySaveStore disk;
    setUp(disk);
    {
      CutStart killed(disk, cut, today);
      claimDailyBonus(today);
    }
    {
      CutStart again(disk, testing::CutSaveStore::kNoCut, later);
      claimDailyBonus(later);
      EXPECT_FLOAT_EQ(GData::money(), 15.0f);
    }
    CutStart tomorrow(disk, testing::CutSaveStore::kNoCut, at(2026, 3, 6, 9, 0, 0));
    EXPECT_EQ(claimDailyBonus(at(2026, 3, 6, 9, 0, 0)), 10.0f);
    EXPECT_FLOAT_EQ(GData::money(), 25.0f);
  }
}

}  // namespace
}  // namespace castaway
