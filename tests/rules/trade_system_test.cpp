/*
 * Exercises the market of a run: price multipliers that walk in random steps, deals written as
 * "rank_count" texts, and sale prices cut to whole numbers. Most tests call plainRun() first,
 * since the mode, day and talents of the run decide what a market produces, and then read the
 * public tables of the player's own market or of one built on the spot. TradeSystem(false) comes
 * with its tables rolled, while TradeSystem(true) starts without prices so that a test can set
 * weights and ranges before calling refresh. Random rules are checked by repetition, either as
 * frequencies or as extremes that must be reached, and the parser is checked on fixed texts.
 */
#include "rules/trade_system.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;

// Parses the market's deal texts into a map sorted by card id. A malformed text fails the test but
// not the loop: its card is left out, so a caller that counts the deals notices as well.
std::map<std::int32_t, TradeSystem::Deal> dealsOf(const TradeSystem& market) {
  std::map<std::int32_t, TradeSystem::Deal> deals;
  for (const auto& [id, text] : market.todayDealCardDc) {
    const std::optional<TradeSystem::Deal> deal = TradeSystem::parseDeal(text);
    EXPECT_TRUE(deal.has_value()) << text;
    // EXPECT_TRUE does not leave the function, so an empty optional has to be skipped here before
    // it is dereferenced.
    if (deal) deals[id] = *deal;
  }
  return deals;
}

TEST_F(RulesTest, FirstPricesLieOneMoveFromOne) {
  // Each of the 12 first multipliers is 1.0 (stay, chance 1/2) or one step
  // away; a step is 0.05..0.15, or 0.15..0.45 on a spike (chance 0.03). Over
  // 20000 markets the shares of stays and spikes hold within six sigma.
  plainRun();
  // 20000 markets x 12 multipliers make 240000 samples: about 120000 stays, and about 3600 spikes
  // among the 120000 moves.
  constexpr int kMarkets = 20000;
  int stays = 0;
  int spikes = 0;
  int moves = 0;
  for (int n = 0; n < kMarkets; ++n) {
    const TradeSystem market(false);
    // Tomorrow's table is held to the same bounds as today's: it too lies one move from 1.0, not
    // one move from today's price.
    for (const auto* map : {&market.todayPriceDc, &market.tomorrowPriceDc}) {
      ASSERT_EQ(map->size(), 6u);
      std::size_t k = 0;
      for (const auto& [id, mul] : *map) {
        ASSERT_EQ(id, CardData::basePriceDc.items[k++].first);  // in the base table's order
        // 0.55 and 1.45 are 1.0 minus and plus the largest spike of 0.45; the 1e-6 absorbs float
        // rounding.
        ASSERT_GE(mul, 0.55f - 1e-6f);
        ASSERT_LE(mul, 1.45f + 1e-6f);
        // The exact comparison is sound because a stay leaves 1.0 untouched, while the smallest
        // move is 0.05.
        if (mul == 1.0f) {
          ++stays;
        } else {
          ++moves;
          // A plain step ends at 0.15, where spikes begin. The limit sits just above, so that a
          // plain 0.15 with a rounding error is not counted as a spike.
          if (std::abs(mul - 1.0f) > 0.1505f) ++spikes;
        }
      }
    }
  }
  EXPECT_FREQUENCY(stays, kMarkets * 12, 0.5);
  EXPECT_FREQUENCY(spikes, moves, 0.03);
}

TEST_F(RulesTest, SurvivePricesNeverMoveAndDealsHaveNoOffsets) {
  PlayerData& pd = plainRun(eGameMode::survive);
  for (int n = 0; n < 200; ++n) {
    const TradeSystem market(false);
    for (const auto& [id, mul] : market.todayPriceDc) ASSERT_EQ(mul, 1.0f);
    for (const auto& [id, mul] : market.tomorrowPriceDc) ASSERT_EQ(mul, 1.0f);
    // todayTradeDc holds the offset by rank that is added to the base count of a deal.
    for (const auto& [rank, offset] : market.todayTradeDc) ASSERT_EQ(offset, 0);
    for (const auto& [id, deal] : dealsOf(market)) {
      ASSERT_EQ(deal.count, *CardData::baseTradeDc.find(deal.rank));
    }
  }
  // The weights still give a move an even chance, so the fixed prices above come from the mode and
  // not from weights that forbid moving.
  EXPECT_EQ(pd.tradeSys.changeWeight, (std::array<std::int32_t, 3>{25, 50, 25}));
}

TEST_F(RulesTest, TheTradeTalentsScaleEveryDeal) {
  // Survive mode on day 1: no offsets, so a deal asks base x tradeCardNum,
  // rounded half to even.
  struct Case {
    std::string_view talent;
    std::map<std::int32_t, std::int32_t> count;  // rank -> cards asked
  };
  // The counts fit factors of 1.2 and 0.8 on the plain row: for rank 2, 9 x 1.2 = 10.8 gives 11
  // and 9 x 0.8 = 7.2 gives 7.
  const Case cases[] = {
      {"trade hard", {{0, 18}, {1, 14}, {2, 11}, {3, 6}, {4, 4}}},
      {"trade easy", {{0, 12}, {1, 10}, {2, 7}, {3, 4}, {4, 2}}},
      {"", {{0, 15}, {1, 12}, {2, 9}, {3, 5}, {4, 3}}},
  };
  for (const Case& c : cases) {
    PlayerData& pd = plainRun(eGameMode::survive);
    // The talent is set before refreshTradeCard() below, as the deals already rolled by then do
    // not know it. An empty name keeps the talents plainRun() left.
    if (!c.talent.empty()) pd.genius = GeniusDc({std::string(c.talent)});
    std::set<std::int32_t> ranksSeen;
    for (int n = 0; n < 100; ++n) {
      pd.tradeSys.refreshTradeCard();
      for (const auto& [id, deal] : dealsOf(pd.tradeSys)) {
        ASSERT_EQ(deal.count, c.count.at(deal.rank)) << c.talent << " rank " << deal.rank;
        ranksSeen.insert(deal.rank);
      }
    }
    // Shows that all five counts of the table were really compared, not just those of the ranks
    // that happened to come up.
    EXPECT_EQ(ranksSeen.size(), 5u) << c.talent;
  }
}

TEST_F(RulesTest, DealsNameThreeSuppliesAndStayInTheirRanges) {
  // Before day 20 a deal asks 8..21 C, 7..16 B, 6..11 A, 3..6 R or 2..3 SR;
  // on day 40 two more. Each end comes with a chance of at least 1/60 a
  // market, so 20000 markets show every one.
  struct Case {
    std::int32_t day;
    // Added to both ends of the range of every rank.
    std::int32_t plus;
  };
  // Rank -> fewest and most cards asked before the day's surplus. Rank 0 has a base of 15, so
  // 8..21 means offsets from -7 to +6.
  const std::map<std::int32_t, std::pair<int, int>> range = {
      {0, {8, 21}}, {1, {7, 16}}, {2, {6, 11}}, {3, {3, 6}}, {4, {2, 3}}};
  for (const Case c : {Case{1, 0}, Case{19, 0}, Case{40, 2}}) {
    PlayerData& pd = plainRun();
    pd.days = c.day;
    std::map<std::int32_t, std::pair<int, int>> seen;
    for (int n = 0; n < 20000; ++n) {
      pd.tradeSys.refreshTradeCard();
      const auto deals = dealsOf(pd.tradeSys);
      // The map is keyed by card id, so a repeated card or an unreadable text would leave fewer
      // than three entries.
      ASSERT_EQ(deals.size(), 3u);  // three different supply cards
      // The first five supply cards hold the five ranks; the tranquilizer
      // shares one of theirs.
      std::set<std::int32_t> ranks;
      for (std::int32_t id = CardData::FOOD; id < CardData::M_MIND; ++id) {
        ranks.insert(*pd.tradeSys.cardToFoodDc.find(id));
      }
      ASSERT_EQ(ranks.size(), 5u);
      ASSERT_TRUE(ranks.contains(*pd.tradeSys.cardToFoodDc.find(CardData::M_MIND)));
      for (const auto& [id, deal] : deals) {
        ASSERT_TRUE(CardData::isSupply(id));
        ASSERT_EQ(deal.rank, *pd.tradeSys.cardToFoodDc.find(id));
        // A rank seen for the first time starts with its extremes inverted, so its first deal sets
        // both; later calls find the stored pair and leave it alone.
        auto& s = seen.try_emplace(deal.rank, INT32_MAX, INT32_MIN).first->second;
        s.first = std::min(s.first, deal.count);
        s.second = std::max(s.second, deal.count);
      }
    }
    for (const auto& [rank, limits] : range) {
      // Equality demands that the ends are reached, not merely respected: on day 40 rank 0 must
      // show both 10 and 23.
      EXPECT_EQ(seen[rank].first, limits.first + c.plus) << "day " << c.day << " rank " << rank;
      EXPECT_EQ(seen[rank].second, limits.second + c.plus) << "day " << c.day << " rank " << rank;
    }
  }
}

TEST_F(RulesTest, PricesStopAtTheFloorAndTheCap) {
  struct Case {
    eGameMode mode;
    // The order is fall, stay, rise; a single non-zero weight makes the direction certain.
    std::array<std::int32_t, 3> weights;  // always fall, or always rise
    float step;
    float from;
    float to;
  };
  // In turn: 0.10 - 0.07 = 0.03 is lifted to the floor of 0.08; 2.95 + 0.15 = 3.10 is cut to 3.0;
  // in trade mode the same 3.10 stands, as that cap does not apply; and a stay keeps 2.0.
  const Case cases[] = {{eGameMode::normal, {1, 0, 0}, 0.07f, 0.10f, 0.08f},
                        {eGameMode::normal, {0, 0, 1}, 0.15f, 2.95f, 3.0f},
                        {eGameMode::trade, {0, 0, 1}, 0.15f, 2.95f, 2.95f + 0.15f},
                        {eGameMode::normal, {0, 1, 0}, 0.15f, 2.0f, 2.0f}};
  for (const Case& c : cases) {
    plainRun(c.mode);
    TradeSystem market(true);
    market.changeWeight = c.weights;
    // Smallest step, largest step, spike factor, spike chance. Equal ends make the step exact.
    market.changeRange = {c.step, c.step, 3.0f, 0.0f};  // no spikes
    for (const auto& [id, base] : CardData::basePriceDc) market.todayPriceDc.set(id, c.from);
    // This overload moves the given table in place, without shifting tomorrow's prices into
    // today's as refresh() does.
    market.refresh(market.todayPriceDc);
    for (const auto& [id, mul] : market.todayPriceDc) {
      EXPECT_FLOAT_EQ(mul, c.to) << static_cast<int>(c.mode) << " from " << c.from;
    }
  }
}

TEST_F(RulesTest, ASpikeIsLoggedWithTheCardsName) {
  PlayerData& pd = plainRun();
  (void)pd;
  testing::LogCapture logs;
  TradeSystem market(true);
  market.changeWeight = {0, 0, 1};
  // A chance above 1 is met by any roll. The steps are then tripled, so from 1.0 the prices land
  // between 1 + 3 x 0.05 = 1.15 and 1 + 3 x 0.15 = 1.45.
  market.changeRange = {0.05f, 0.15f, 3.0f, 1.5f};  // always a spike
  market.refresh(market.todayPriceDc);
  EXPECT_EQ(logs.countHolding("+ x3!!!!"), 6);
  for (const auto& [id, mul] : market.todayPriceDc) {
    EXPECT_GE(mul, 1.15f - 1e-6f);
    EXPECT_LE(mul, 1.45f + 1e-6f);
  }
}

TEST_F(RulesTest, TodayBecomesYesterdaysForecast) {
  PlayerData& pd = plainRun();
  for (int day = 0; day < 50; ++day) {
    // Both forecasts are copied before refresh(), which replaces tomorrow's table with a newly
    // rolled one.
    const auto forecast = pd.tradeSys.tomorrowPriceDc;
    const auto forecastPrices = pd.tradeSys.getTomorrowPrice();
    pd.tradeSys.refresh();
    ASSERT_EQ(pd.tradeSys.todayPriceDc, forecast);
    ASSERT_EQ(pd.tradeSys.getPrice(), forecastPrices);
  }
}

TEST_F(RulesTest, ATradeRunsFirstPricesUseTheNormalParameters) {
  PlayerData& pd = plainRun(eGameMode::trade);
  EXPECT_EQ(pd.tradeSys.changeWeight, (std::array<std::int32_t, 3>{45, 10, 45}));
  EXPECT_EQ(pd.tradeSys.changeRange.x, 0.1f);
  EXPECT_EQ(pd.tradeSys.changeRange.y, 1.0f);
  EXPECT_EQ(pd.tradeSys.changeRange.w, 0.1f);
  for (int n = 0; n < 2000; ++n) {
    const TradeSystem market(false);
    // With the trade run's own steps of up to 1.0 a first price could reach 2.0; staying within
    // 1.45 shows that the normal range was used.
    for (const auto& [id, mul] : market.todayPriceDc) ASSERT_LE(mul, 1.45f + 1e-6f);
  }
}

TEST_F(RulesTest, SalePricesAreTruncatedProducts) {
  PlayerData& pd = plainRun();
  TradeSystem& market = pd.tradeSys;
  for (const auto& [id, base] : CardData::basePriceDc) {
    market.todayPriceDc.set(id, 0.08f);
    market.tomorrowPriceDc.set(id, 3.0f);
  }
  const auto today = market.getPrice();
  const auto tomorrow = market.getTomorrowPrice();
  // Card -> today's and tomorrow's price, for bases of 30, 20 and 15. At 0.08 a base of 20 gives
  // 1.6 and sells for 1, which rounding would have made 2.
  const std::map<std::int32_t, std::pair<int, int>> want = {
      {6, {2, 90}}, {7, {2, 90}}, {8, {1, 60}}, {9, {1, 60}}, {10, {1, 60}}, {11, {1, 45}}};
  for (const auto& [id, prices] : want) {
    EXPECT_EQ(market.getPrice(id), prices.first) << id;
    EXPECT_EQ(*today.find(id), prices.first) << id;
    EXPECT_EQ(*tomorrow.find(id), prices.second) << id;
  }
  market.todayPriceDc.set(CardData::FOOD, 1.2999f);
  // 30 x 1.2999 = 38.997, still cut to 38.
  EXPECT_EQ(market.getPrice(CardData::FOOD), 38);
}

TEST_F(RulesTest, ThePriceOfACardTheMarketDoesNotBuyIsZero) {
  PlayerData& pd = plainRun();
  testing::LogCapture logs;
  for (const std::int32_t id : {CardData::C, CardData::SSR, 12, -3}) {
    EXPECT_EQ(pd.tradeSys.getPrice(id), 0) << id;
  }
  EXPECT_EQ(logs.warnings().size(), 4u);
  // Food is a card the market buys, but without a multiplier it has no price either.
  const TradeSystem empty(true);
  EXPECT_EQ(empty.getPrice(CardData::FOOD), 0);
}

TEST(TradeSystemDealTest, ReadsEachNumberAsFromCharsReadsAWholeText) {
  // A deal is two int32 texts around "_", each read in full as
  // std::from_chars reads it; the table holds the texts that tell a
  // careless reader apart: signs, zeros, both ends of int32 and beyond.
  const auto reference = [](std::string_view text) -> std::optional<std::int32_t> {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" gives 12 with no error;
    // comparing the end is what rejects it.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
  };
  // 4294967301 is 2^32 + 5 and would wrap to 5 in 32 bits; the 22-digit text is only 12, so length
  // alone cannot decide what overflows.
  const std::string_view numbers[] = {
      "0",           "7",           "15",          "-1",
      "-0",          "007",         "-007",        "0000000000000000000012",
      "-",           "+1",          " 1",          "1 ",
      "--1",         "1-",          "2147483647",  "2147483648",
      "-2147483648", "-2147483649", "99999999999", "4294967301",
      "12a",         "a",           "9\n",         "9999",
      "99999999"};
  for (const std::string_view rank : numbers) {
    for (const std::string_view count : numbers) {
      const std::string text = std::string(rank) + "_" + std::string(count);
      const std::optional<TradeSystem::Deal> deal = TradeSystem::parseDeal(text);
      const std::optional<std::int32_t> r = reference(rank);
      const std::optional<std::int32_t> c = reference(count);
      ASSERT_EQ(deal.has_value(), r.has_value() && c.has_value()) << text;
      if (deal) {
        EXPECT_EQ(deal->rank, *r) << text;
        EXPECT_EQ(deal->count, *c) << text;
      }
    }
  }
}

TEST_F(RulesTest, TodaysPricesAreTheSalePricesOfTheSixSupplyCards) {
  PlayerData& pd = plainRun();
  const auto expectPrices = [&](const char* what) {
    const std::array<std::int32_t, 6> prices = pd.tradeSys.todayPrices();
    for (std::int32_t id = CardData::FOOD; id <= CardData::M_MIND; ++id) {
      // The slot follows from the card id, not from the card's position in todayPriceDc; the
      // restored market below tells the two apart.
      const std::int32_t price = prices[static_cast<std::size_t>(id - CardData::FOOD)];
      if (pd.tradeSys.todayPriceDc.contains(id)) {
        EXPECT_EQ(price, pd.tradeSys.getPrice(id)) << what << ", card " << id;
      } else {
        EXPECT_EQ(price, 0) << what << ", card " << id << " has no price";
      }
    }
  };
  for (int night = 0; night < 50; ++night) {
    expectPrices("a market of the game");
    pd.tradeSys.refresh();
  }
  // A restored market may hold its multipliers in another order, or lack one.
  pd.tradeSys.todayPriceDc = OrderedMap<std::int32_t, float>(
      {{CardData::M_MIND, 2.5f}, {CardData::FOOD, 0.5f}, {CardData::M_VC, 1.0f}});
  expectPrices("a restored market");
  EXPECT_EQ(pd.tradeSys.todayPrices()[0], 15);  // food at half of 30
}

TEST(TradeSystemDealTest, ParsesOnlyWellFormedDeals) {
  const auto deal = TradeSystem::parseDeal("0_15");
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->rank, 0);
  EXPECT_EQ(deal->count, 15);
  // In turn: empty, no separator, no rank, no count, a letter as rank, a second separator, and a
  // trailing letter.
  for (const std::string_view bad : {"", "015", "_15", "0_", "a_1", "1_2_3", "1_2x"}) {
    EXPECT_FALSE(TradeSystem::parseDeal(bad)) << bad;
  }
}

TEST(TradeSystemDealTest, OnlyAnUnderscoreSeparatesTheRankFromTheCount) {
  // Each of these reads as two numbers around one character; only "_" makes
  // them a deal.
  for (const std::string_view bad :
       {"1x2", "1-2", "1--2", "1+2", "1 2", "1.2", "1,2", "1:2", "1/2", "1|2", "1\t2"}) {
    EXPECT_FALSE(TradeSystem::parseDeal(bad)) << bad;
  }
  using namespace std::string_literals;
  // The s suffix keeps the length, so the text does not end at the NUL. An octal escape takes at
  // most three digits, which leaves the 2 as a character of its own.
  EXPECT_FALSE(TradeSystem::parseDeal("1\0002"s)) << "a NUL between the numbers";
  EXPECT_TRUE(TradeSystem::parseDeal("1_2"));
}

}  // namespace
}  // namespace castaway
