/*
 * Checks the market's two trades: sellCard(), one supply card for money, and takeDeal(), a number
 * of rank cards for one supply card. Each table row stocks a run, makes the trade once and
 * compares the returned result with the run itself, so the two cannot drift apart. A refused trade
 * must leave money, cards and the day's trade count as they were. The log is checked too, because
 * some refusals write a warning and others stay silent.
 */
#include "rules/market_flows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "profile/achievement_mgr.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;

// The flows count the day's trades; what they are worth in achievements is
// the reporter's, so no flow completes one.
bool nothingReported() {
  // Progress that moved without completing anything would pass the first check, so the count of
  // TRADE_10 is read as well.
  return AchievementMgr::instance().getUnlockAchievement() == 0 &&
         AchievementMgr::instance().dumpData().find(AchievementMgr::TRADE_10)->cur == 0;
}

// One sale: what the run holds, today's multiplier, and the outcome. The price is compared only
// when the card is sold; a refused sale must report 0.
struct SaleCase {
  const char* name;
  std::int32_t card;
  std::int32_t held;
  std::optional<float> multiplier;  // today's; none: the market has no price for it
  bool sold;
  MarketRefusal why;
  std::int32_t price;
};

class Selling : public RulesTest, public ::testing::WithParamInterface<SaleCase> {
 protected:
  // Built anew with the fixture for each row, so warnings from an earlier row are not counted.
  testing::LogCapture log;
};

// One card for today's price, or nothing at all.
TEST_P(Selling, OneCardForTodaysPriceOrNothingChanges) {
  const SaleCase& c = GetParam();
  PlayerData& run = plainRun();
  run.money = 50;
  // Starting from 4 shows that a sale adds one to the count and a refusal does not reset it.
  run.dailyTradeCount = 4;
  // The rows with ids 12 and -1 hold 0, so Add() is not called with an id that is no card.
  if (c.held > 0) run.inv.Add(c.card, c.held);
  if (c.multiplier) {
    // Only supply cards get a price. For the SSR, a rank card or an unknown id the row's 1.0 is
    // not used, and the refusal must be notSupply.
    if (CardData::isSupply(c.card)) run.tradeSys.todayPriceDc.set(c.card, *c.multiplier);
  } else {
    // The price table is rebuilt from the entries of the other cards, which leaves this card with
    // no price while the run still holds it. The refusal is then noPrice and not noneHeld.
    OrderedMap<std::int32_t, float> without;
    for (const auto& [id, multiplier] : run.tradeSys.todayPriceDc) {
      if (id != c.card) without.set(id, multiplier);
    }
    run.tradeSys.todayPriceDc = without;
  }

  const Sale sale = sellCard(run, c.card);

  EXPECT_EQ(sale.sold, c.sold);
  EXPECT_EQ(sale.why, c.why);
  EXPECT_EQ(sale.card, c.card);
  if (c.sold) {
    EXPECT_EQ(sale.price, c.price);
    EXPECT_EQ(run.money, 50 + c.price);
    EXPECT_EQ(sale.held, c.held - 1);
    EXPECT_EQ(run.inv.getCount(c.card), c.held - 1);
    EXPECT_EQ(run.dailyTradeCount, 5);
    EXPECT_EQ(sale.dailyTradeCount, 5);
  } else {
    // A sale the market cannot make is a fault worth a line; a card no
    // longer held is the screen's notice.
    EXPECT_EQ(log.warnings().size(), c.why == MarketRefusal::noneHeld ? 0u : 1u);
    EXPECT_EQ(sale.price, 0);
    EXPECT_EQ(run.money, 50);
    // The unknown ids come through here too, so getCount() must answer 0 for 12 and -1.
    EXPECT_EQ(run.inv.getCount(c.card), c.held);
    EXPECT_EQ(sale.held, c.held);
    EXPECT_EQ(run.dailyTradeCount, 4);
  }
  EXPECT_TRUE(nothingReported());
}

// The price follows the multiplier: food at 1.0 brings 30, water at 1.5 brings 45, and a
// tranquilizer at 0.08 still brings 1. The row's name becomes part of the test's name, so it must
// be unique and made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selling,
    ::testing::Values(
        SaleCase{"TheLastFood", CardData::FOOD, 1, 1.0f, true, MarketRefusal::none, 30},
        SaleCase{"OneOfThreeWaters", CardData::WATER, 3, 1.5f, true, MarketRefusal::none, 45},
        SaleCase{"ATranquilizerAtTheFloor", CardData::M_MIND, 1, 0.08f, true, MarketRefusal::none,
                 1},
        SaleCase{"AVitaminAtTheCap", CardData::M_VC, 2, 3.0f, true, MarketRefusal::none, 60},
        SaleCase{"NoFoodHeld", CardData::FOOD, 0, 1.0f, false, MarketRefusal::noneHeld, 0},
        SaleCase{"TheSsr", CardData::SSR, 2, 1.0f, false, MarketRefusal::notSupply, 0},
        SaleCase{"ARankCard", CardData::C, 5, 1.0f, false, MarketRefusal::notSupply, 0},
        SaleCase{"AnIdPastTheCards", 12, 0, 1.0f, false, MarketRefusal::notSupply, 0},
        SaleCase{"ANegativeId", -1, 0, 1.0f, false, MarketRefusal::notSupply, 0},
        SaleCase{"FoodWithoutAPriceToday", CardData::FOOD, 2, std::nullopt, false,
                 MarketRefusal::noPrice, 0}),
    [](const ::testing::TestParamInfo<SaleCase>& info) { return std::string(info.param.name); });

class MarketFlows : public RulesTest {};

TEST_F(MarketFlows, SellingTheLastCardTwiceRefusesTheSecond) {
  PlayerData& run = plainRun();
  run.inv.Add(CardData::FOOD, 1);
  ASSERT_TRUE(sellCard(run, CardData::FOOD).sold);
  // Read after the first sale, so the comparison below covers the second one alone.
  const int money = run.money;
  const Sale again = sellCard(run, CardData::FOOD);
  EXPECT_FALSE(again.sold);
  EXPECT_EQ(again.why, MarketRefusal::noneHeld);
  EXPECT_EQ(run.money, money);
  EXPECT_EQ(run.dailyTradeCount, 1);
}

// One deal: count is the number of rank cards asked for a single supply card, and the two held
// values are the stock before it.
struct DealCase {
  const char* name;
  std::int32_t rank;
  std::int32_t supply;
  std::int32_t count;
  std::int32_t rankHeld;
  std::int32_t supplyHeld;
  bool traded;
  MarketRefusal why;
};

class Dealing : public RulesTest, public ::testing::WithParamInterface<DealCase> {
 protected:
  testing::LogCapture log;
};

TEST_P(Dealing, RankCardsForOneSupplyCardOrNothingChanges) {
  const DealCase& c = GetParam();
  PlayerData& run = plainRun();
  run.dailyTradeCount = 2;
  // An id such as 42 has no place in the inventory, so it is neither stocked here nor counted
  // below.
  if (CardData::isCard(c.rank) && c.rankHeld > 0) run.inv.Add(c.rank, c.rankHeld);
  if (CardData::isCard(c.supply) && c.supplyHeld > 0) run.inv.Add(c.supply, c.supplyHeld);
  const std::int32_t money = run.money;

  // This has to come before takeDeal(), which changes the stock it looks at. With 15 cards held
  // and 15 asked the answer is none; after the deal no rank cards are left and it would be tooFew.
  EXPECT_EQ(dealRefusalNow(run, c.rank, c.supply, c.count), c.why)
      << "asked before it is taken, the answer is the deal's own";
  const Deal deal = takeDeal(run, c.rank, c.supply, c.count);

  EXPECT_EQ(deal.traded, c.traded);
  EXPECT_EQ(deal.why, c.why);
  EXPECT_EQ(run.money, money) << "a deal moves no money";
  // With 20 rank cards and 9 asked, 11 stay and the supply goes from 0 to 1. A refused deal keeps
  // both numbers.
  const std::int32_t rankAfter = c.traded ? c.rankHeld - c.count : c.rankHeld;
  const std::int32_t supplyAfter = c.traded ? c.supplyHeld + 1 : c.supplyHeld;
  if (CardData::isCard(c.rank)) {
    EXPECT_EQ(run.inv.getCount(c.rank), rankAfter);
  }
  if (CardData::isCard(c.supply)) {
    EXPECT_EQ(run.inv.getCount(c.supply), supplyAfter);
  }
  // The result reports 0 held for an id that is no card.
  EXPECT_EQ(deal.rankHeld, CardData::isCard(c.rank) ? rankAfter : 0);
  EXPECT_EQ(deal.supplyHeld, CardData::isCard(c.supply) ? supplyAfter : 0);
  EXPECT_EQ(run.dailyTradeCount, c.traded ? 3 : 2);
  EXPECT_EQ(deal.dailyTradeCount, run.dailyTradeCount);
  EXPECT_TRUE(nothingReported());
  // Both calls above fall under this count, so a notADeal row allows one warning between
  // dealRefusalNow() and takeDeal(). Being short of cards is no fault and logs nothing.
  EXPECT_EQ(log.warnings().size(), c.why == MarketRefusal::notADeal ? 1u : 0u);
}

// tooFew is for a proper deal the run cannot pay, such as 11 cards of 12. notADeal is for a wrong
// pair of cards or a count below 1, whatever the run holds. The count of -5 matters because plain
// subtraction would turn 5 rank cards into 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dealing,
    ::testing::Values(
        DealCase{"ExactlyTheCardsAsked", CardData::C, CardData::FOOD, 15, 15, 0, true,
                 MarketRefusal::none},
        DealCase{"WaterWhileHoldingNone", CardData::A, CardData::WATER, 9, 20, 0, true,
                 MarketRefusal::none},
        DealCase{"OneCardShort", CardData::B, CardData::WATER, 12, 11, 1, false,
                 MarketRefusal::tooFew},
        DealCase{"NoRankCardsAtAll", CardData::SR, CardData::M_MIND, 3, 0, 0, false,
                 MarketRefusal::tooFew},
        DealCase{"ForTheSsr", CardData::C, CardData::SSR, 8, 20, 0, false, MarketRefusal::notADeal},
        DealCase{"ForARankCard", CardData::C, CardData::B, 8, 20, 0, false,
                 MarketRefusal::notADeal},
        DealCase{"PayingWithFood", CardData::FOOD, CardData::WATER, 1, 5, 0, false,
                 MarketRefusal::notADeal},
        DealCase{"ForNoCards", CardData::C, CardData::FOOD, 0, 5, 0, false,
                 MarketRefusal::notADeal},
        DealCase{"ForANegativeCount", CardData::C, CardData::FOOD, -5, 5, 0, false,
                 MarketRefusal::notADeal},
        DealCase{"ForAnUnknownCard", CardData::C, 42, 3, 5, 0, false, MarketRefusal::notADeal}),
    [](const ::testing::TestParamInfo<DealCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway
