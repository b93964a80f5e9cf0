#include <gtest/gtest.h>

#include <thread>

#include "rules_fixture.h"

namespace castaway {
namespace {

using Items = std::vector<TagMap::Item>;

// Plays a normal run from a seed with a fixed way of playing: draw while
// the money lasts, eat, drink, calm down and treat when needed, take every
// deal the inventory affords, end the day and save. Returns the saved file.
Items playRun(std::uint64_t seed, int nights) {
  testing::FreshGame fresh(seed);
  GData::gameMode() = eGameMode::normal;
  PlayerData& pd = PlayerData::createNewPlayer();
  pd.createInit();
  for (int night = 0; night < nights && !pd.isDie; ++night) {
    while (pd.money >= 30 && !pd.isDie) pd.drawCard();
    if (pd.hp < 70) pd.eatFood();
    if (pd.water < 70) pd.drinkWater();
    if (pd.mind < 60) pd.calmDown();
    pd.treatment();
    for (const auto& [id, text] : pd.tradeSys.todayDealCardDc.items()) {
      if (const auto deal = TradeSystem::parseDeal(text)) pd.tradeCard(deal->rank, id, deal->count);
    }
    pd.turnEnd();
    pd.tempFatesand() += GData::FATESAND_PERDAY;
    pd.save();
  }
  auto file = fresh.store().readFile(PlayerData::FILE_NORMAL);
  return file ? file.value().items() : Items{};
}

TEST(ReproducibilityTest, TheSameSeedAndActionsGiveTheSameFile) {
  const Items first = playRun(20261223, 60);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(playRun(20261223, 60), first);
  EXPECT_NE(playRun(20261224, 60), first);
}

TEST(ReproducibilityTest, GamesOnSeveralThreadsDoNotDisturbEachOther) {
  constexpr int kThreads = 4;
  std::vector<Items> alone;
  for (int t = 0; t < kThreads; ++t) alone.push_back(playRun(100 + t, 40));
  std::vector<Items> together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&together, t] { together[t] = playRun(100 + t, 40); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(together, alone);
}

}  // namespace
}  // namespace castaway
