#include <gtest/gtest.h>

#include <any>

#include "rules/night_outcome.h"
#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;
using eDisease = PlayerData::eDisease;
using eMindState = PlayerData::eMindState;

TEST_F(RulesTest, NightCostsFollowTheSickness) {
  // Losses are truncated products of a roll in the cost range and the
  // factor; each row's lowest value comes up often (at least one night in
  // five), so 1000 nights show it.
  struct Case {
    eDisease disease;
    int hpLow, hpHigh, waterLow, waterHigh, mindLow, mindHigh;
  };
  const Case cases[] = {{eDisease::normal, 7, 12, 8, 11, 8, 10},
                        {eDisease::fever, 7, 12, 12, 16, -10, -8},
                        {eDisease::scurvy, 10, 18, 8, 11, -10, -8},
                        {eDisease::infected, 8, 14, 9, 13, -10, -8}};
  completeNightlyAchievements();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PlayerData::diseaseName(c.disease)));
    PlayerData& pd = plainRun();
    int hpSeen[2] = {INT32_MAX, INT32_MIN};
    int waterSeen[2] = {INT32_MAX, INT32_MIN};
    int mindSeen[2] = {INT32_MAX, INT32_MIN};
    for (int night = 0; night < 1000; ++night) {
      pd.hp = 100;
      pd.water = 100;
      pd.mind = 50;
      pd.days = 2;
      pd.disease = c.disease;
      ASSERT_GE(pd.turnEnd(), 0);
      const int lost[3] = {100 - pd.hp, 100 - pd.water, pd.mind - 50};
      int* seen[3] = {hpSeen, waterSeen, mindSeen};
      for (int k = 0; k < 3; ++k) {
        seen[k][0] = std::min(seen[k][0], lost[k]);
        seen[k][1] = std::max(seen[k][1], lost[k]);
      }
    }
    EXPECT_EQ(hpSeen[0], c.hpLow);
    EXPECT_LE(hpSeen[1], c.hpHigh);
    EXPECT_EQ(waterSeen[0], c.waterLow);
    EXPECT_LE(waterSeen[1], c.waterHigh);
    EXPECT_GE(mindSeen[0], c.mindLow);
    EXPECT_LE(mindSeen[1], c.mindHigh);
  }
}

TEST_F(RulesTest, StarvingEndsTheNightBeforeTheMarketAndTheMorning) {
  testing::LogCapture logs;
  PlayerData& pd = plainRun();
  pd.hp = 7;
  pd.days = 9;
  pd.dailyDrawCount = 4;
  pd.dailyTradeCount = 2;
  const auto prices = pd.tradeSys.todayPriceDc;
  const auto deals = pd.tradeSys.todayDealCardDc;
  const NightOutcome night = pd.night(fresh.random());
  EXPECT_EQ(night.bonusMoney, -1);
  EXPECT_TRUE(night.died);
  EXPECT_EQ(night.cause, DeathCause::hunger);
  EXPECT_EQ(night.market, MarketChange::none);
  EXPECT_EQ(night.dailyDraws, 4) << "the day's draws, for the reporter, a death's night too";
  EXPECT_EQ(night.day, 10);
  EXPECT_EQ(night.hp, pd.hp);
  EXPECT_GE(pd.hp, -5);
  EXPECT_LE(pd.hp, 0);
  EXPECT_TRUE(pd.isDie);
  EXPECT_EQ(pd.deathCause(), DeathCause::hunger);
  EXPECT_EQ(pd.days, 10);
  EXPECT_EQ(pd.dayFirstAidKit, 100);
  EXPECT_EQ(pd.dailyDrawCount, 0);
  EXPECT_EQ(pd.dailyTradeCount, 0);
  EXPECT_EQ(pd.tradeSys.todayPriceDc, prices);
  EXPECT_EQ(pd.tradeSys.todayDealCardDc, deals);
  EXPECT_EQ(pd.money, 100);
  EXPECT_EQ(logs.countHolding("饿死:10"), 1);
}

// A need that lands on exactly 0 is a death, just as below 0. The cost
// ranges are pinned to one value, so the night lands there every time.
TEST_F(RulesTest, ANeedLeftAtExactlyZeroIsADeath) {
  struct Case {
    std::string_view what;
    std::int32_t hp, water;
    std::optional<DeathCause> cause;  // none: survives
  };
  const Case cases[] = {
      {"hp lands on 0", 9, 100, DeathCause::hunger},
      {"hp lands on 1", 10, 100, std::nullopt},
      {"water lands on 0", 100, 9, DeathCause::thirst},
      {"water lands on 1", 100, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData& pd = plainRun();
    pd.costHp = {9.0f, 9.0f};
    pd.costWater = {9.0f, 9.0f};
    pd.perDisease = 0.0f;
    pd.hp = c.hp;
    pd.water = c.water;
    const std::int32_t result = pd.turnEnd();
    EXPECT_EQ(pd.hp, c.hp - 9);
    EXPECT_EQ(pd.water, c.water - 9);
    EXPECT_EQ(pd.isDie, c.cause.has_value());
    EXPECT_EQ(result == -1, c.cause.has_value());
    EXPECT_EQ(pd.deathCause(), c.cause);
  }
}

TEST_F(RulesTest, TheFirstCauseOfDeathWins) {
  struct Case {
    std::string_view what;
    std::int32_t hp, water, mind;
    eDisease disease;
    DeathCause cause;
    int draws;  // random words used: hp, water and mind rolls, then the checks
  };
  // Sick castaways make no sickness roll, so only the death rolls add.
  const Case cases[] = {
      {"starved and dehydrated", 5, 5, 100, eDisease::fever, DeathCause::hunger, 3},
      {"crazy and dehydrated", 100, 5, 10, eDisease::fever, DeathCause::thirst, 3},
  };
  for (const Case& c : cases) {
    PlayerData& pd = plainRun();
    pd.hp = c.hp;
    pd.water = c.water;
    pd.mind = c.mind;
    pd.disease = c.disease;
    const Random before = fresh.random();
    EXPECT_EQ(pd.turnEnd(), -1) << c.what;
    EXPECT_EQ(pd.deathCause(), c.cause) << c.what;
    EXPECT_EQ(drawsSince(before, fresh.random()), c.draws) << c.what;
  }
}

TEST_F(RulesTest, ACrazyNightKillsOneTimeInFive) {
  // A sick castaway at mind 5 ends the night crazy at 0 and dies with
  // chance 0.2; 5000 nights hold the share within six sigma.
  constexpr int kNights = 5000;
  completeNightlyAchievements();
  int deaths = 0;
  for (int n = 0; n < kNights; ++n) {
    PlayerData& pd = plainRun();
    pd.mind = 5;
    pd.disease = eDisease::scurvy;
    const std::int32_t result = pd.turnEnd();
    ASSERT_EQ(pd.mind, 0);
    ASSERT_EQ(pd.mindState, eMindState::crazy);
    if (result == -1) {
      ASSERT_EQ(pd.deathCause(), DeathCause::crazy);
      ++deaths;
    }
  }
  EXPECT_FREQUENCY(deaths, kNights, 0.2);
}

TEST_F(RulesTest, TheDeadlineNightEndsTheLimitDay) {
  struct Case {
    bool hard;
    std::int32_t day;
    bool dies;
  };
  const Case cases[] = {
      {false, 364, false}, {false, 365, true}, {true, 59, false}, {true, 60, true}};
  for (const Case& c : cases) {
    PlayerData& pd = plainRun(eGameMode::normal, c.hard);
    pd.days = c.day;
    const std::int32_t result = pd.turnEnd();
    EXPECT_EQ(result == -1, c.dies) << c.day;
    EXPECT_EQ(pd.isDie, c.dies) << c.day;
    if (c.dies) {
      EXPECT_EQ(pd.deathCause(), DeathCause::deadline);
    }
  }
}

TEST_F(RulesTest, SurviveModeHasNoDeadlineAndNewDealsOnly) {
  PlayerData& pd = plainRun(eGameMode::survive);
  pd.hp = 100;
  pd.water = 100;
  pd.days = 500;
  const auto prices = pd.tradeSys.todayPriceDc;
  const NightOutcome night = pd.night(fresh.random());
  EXPECT_GE(night.bonusMoney, 72);
  EXPECT_EQ(pd.money, 100 + night.bonusMoney);
  EXPECT_FALSE(night.died);
  EXPECT_FALSE(pd.isDie);
  EXPECT_EQ(pd.days, 501);
  EXPECT_EQ(night.day, 501);
  EXPECT_EQ(night.mode, eGameMode::survive);
  EXPECT_EQ(night.market, MarketChange::dealsOnly);
  EXPECT_EQ(pd.tradeSys.todayPriceDc, prices);  // only the deals change
}

// What a night returns is what it did to the run; the short form gives its
// morning money. The night itself credits no fatesand (passNight does).
TEST_F(RulesTest, TheNightsOutcomeIsWhatItDid) {
  struct Case {
    const char* name;
    eGameMode mode;
    MarketChange market;
    bool paid;
  };
  const Case cases[] = {
      {"normal", eGameMode::normal, MarketChange::pricesAndDeals, true},
      {"trade", eGameMode::trade, MarketChange::pricesAndDeals, false},
      {"survive", eGameMode::survive, MarketChange::dealsOnly, true},
      {"combo100", eGameMode::combo100, MarketChange::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& pd = plainRun(c.mode);
    pd.days = 7;
    pd.dailyDrawCount = 12;
    pd.tempFatesand() = 1.5f;
    pd.hp = 80;
    pd.water = 80;
    pd.mind = 70;  // below the top, so a rest would show
    const float balance = GData::money();
    const std::int32_t money = pd.money;
    const NightOutcome night = pd.night(fresh.random());
    EXPECT_EQ(night.change, (NeedChange{pd.hp - 80, pd.water - 80, pd.mind - 70}));
    EXPECT_EQ(night.mode, c.mode);
    EXPECT_EQ(night.dailyDraws, 12);
    EXPECT_EQ(night.day, 8);
    EXPECT_EQ(night.market, c.market);
    EXPECT_EQ(night.bonusMoney > 0, c.paid);
    EXPECT_EQ(pd.money, money + night.bonusMoney);
    EXPECT_EQ(night.hp, pd.hp);
    EXPECT_EQ(night.water, pd.water);
    EXPECT_EQ(night.mind, pd.mind);
    EXPECT_EQ(night.mindState, pd.mindState);
    EXPECT_FALSE(night.died);
    EXPECT_EQ(night.cause, std::nullopt);
    EXPECT_FLOAT_EQ(night.fatesand, 0.0f);
    EXPECT_FLOAT_EQ(pd.tempFatesand(), 1.5f);
    EXPECT_FLOAT_EQ(GData::money(), balance);
  }
}

TEST_F(RulesTest, TradeNightsCostNothingAndNeverSicken) {
  PlayerData& pd = plainRun(eGameMode::trade);
  pd.perDisease = 1.5f;  // the roll always succeeds, and still nobody falls sick
  pd.mind = 80;
  for (int night = 0; night < 20; ++night) {
    EXPECT_EQ(pd.turnEnd(), 0);
    EXPECT_EQ(pd.hp, 100);
    EXPECT_EQ(pd.water, 100);
    EXPECT_GE(pd.mind, 80);
    EXPECT_EQ(pd.disease, eDisease::normal);
  }
  EXPECT_EQ(pd.money, 0);
  EXPECT_EQ(pd.days, 21);
}

TEST_F(RulesTest, FallingSickIsAnnouncedOnTheRunsDispatcher) {
  PlayerData& pd = plainRun();
  int heard = 0;
  int data = 0;
  const void* sender = nullptr;
  pd.dispatcher().addListener(PlayerData::SICK, Function::plain(&heard, [&](Message& m) {
                                ++heard;
                                data = std::any_cast<int>(m.data);
                                sender = m.sender;
                              }));
  pd.perDisease = 1.5f;
  const NightOutcome night = pd.night(fresh.random());
  ASSERT_EQ(heard, 1);
  EXPECT_NE(pd.disease, eDisease::normal);
  EXPECT_EQ(night.fellSick, pd.disease);
  EXPECT_EQ(data, static_cast<int>(pd.disease));
  EXPECT_EQ(sender, &pd);

  // A sick castaway never gets a second sickness.
  const eDisease first = pd.disease;
  pd.hp = pd.water = pd.mind = 100;
  EXPECT_EQ(pd.night(fresh.random()).fellSick, std::nullopt);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(pd.disease, first);

  // Cured during the day, the castaway can fall sick again that night.
  pd.inv.Add(CardData::M_VC, 1);
  pd.inv.Add(CardData::M_FEVER, 1);
  pd.inv.Add(CardData::M_INFCT, 1);
  EXPECT_GT(pd.treatment(), 0);
  pd.hp = pd.water = pd.mind = 100;
  pd.turnEnd();
  EXPECT_EQ(heard, 2);
}

TEST_F(RulesTest, SicknessStrikesAtTheNightlyChance) {
  // 0.06 a night for a calm mind, 0.16 for a troubled one; 20000 nights
  // each hold the share within six sigma.
  struct Case {
    std::int32_t mind;
    double chance;
  };
  const Case cases[] = {{90, 0.06}, {40, 0.16}};
  completeNightlyAchievements();
  for (const Case& c : cases) {
    PlayerData& pd = plainRun();
    constexpr int kNights = 20000;
    int sick = 0;
    for (int n = 0; n < kNights; ++n) {
      pd.hp = pd.water = 100;
      pd.mind = c.mind - 9;  // the night's regain of 8..10 lands in the same state
      pd.days = 2;
      pd.disease = eDisease::normal;
      pd.turnEnd();
      if (pd.disease != eDisease::normal) ++sick;
    }
    EXPECT_FREQUENCY(sick, kNights, c.chance) << "mind " << c.mind;
  }
}

TEST_F(RulesTest, DieWritesTheCauseAndTheDay) {
  struct Case {
    std::int32_t reason;
    std::string_view line;
  };
  const Case cases[] = {{0, "发狂而死:33"},     {1, "饿死:33"},   {2, "渴死:33"},
                        {3, "情绪起伏太大:33"}, {4, "行刑日:33"}, {7, ""}};
  for (const Case& c : cases) {
    PlayerData& pd = plainRun();
    testing::LogCapture logs;  // from here on: the new market logs its own lines
    pd.days = 33;
    pd.die(c.reason);
    EXPECT_TRUE(pd.isDie);
    EXPECT_EQ(pd.dieReason, c.reason);
    EXPECT_EQ(pd.days, 33);
    if (c.line.empty()) {
      EXPECT_TRUE(logs.lines().empty());
    } else {
      ASSERT_EQ(logs.warnings().size(), 1u);
      EXPECT_EQ(logs.warnings()[0], c.line);
    }
  }
}

}  // namespace
}  // namespace castaway
