/*
 * Checks the kinds, names and base tables of the cards, and the inventory that holds them. An Inv
 * keeps one entry for each id in order of first arrival; its saved form is a flat list of id and
 * count pairs, which the constructor reads and saveData() writes without the empty entries. Short
 * tests pin the rules for adding, consuming, trading and restoring. The last one runs random
 * operations and compares each answer with a plain walk over the list.
 */
#include "rules/card_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/core/random.h"
#include "rules/inv.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

class CardDataTest : public ::testing::Test {
 protected:
  // The fixture's FreshGame member is built before SetUp() runs, so game() already has a game to
  // load the text into. The names expected below come from the English column.
  void SetUp() override {
    ASSERT_TRUE(
        game().localization().loadText("key,English,Chinese,Chinese (Traditional),Japanese\n"
                                       "R_card,R card,R卡,R卡,Rカード\n"
                                       "SSR_card,SSR,SSR卡,SSR卡,SSRカード\n"
                                       "food_card,Food,食物,食物,食料\n"));
  }
  testing::FreshGame fresh;
};

// The kinds keep the numbers an entry has always held: rank 1, supply 2, SSR 3.
TEST_F(CardDataTest, KindsFollowTheId) {
  struct Case {
    std::int32_t id;
    // A plain number and not the enumerator, so that renumbering the enum makes the test fail.
    std::int32_t type;
    bool canSell;
  };
  const Case cases[] = {{CardData::C, 1, false},     {CardData::SR, 1, false},
                        {CardData::SSR, 3, false},   {CardData::FOOD, 2, true},
                        {CardData::M_MIND, 2, true}, {CardData::M_INFCT, 2, true}};
  for (const Case& c : cases) {
    const CardData card(c.id, 4);
    EXPECT_EQ(static_cast<std::int32_t>(card.type), c.type) << c.id;
    EXPECT_EQ(card.type, CardData::kindOf(c.id)) << c.id;
    EXPECT_EQ(card.canSell, c.canSell) << c.id;
    EXPECT_EQ(card.count, 4);
    EXPECT_EQ(card.price, 0);
    EXPECT_EQ(card.todayPrice, 0);
  }
}

TEST_F(CardDataTest, NamesAreColouredOnlyFromTheSsrOn) {
  // An id without a card gives an empty string, with no colour tag around it even when colour is
  // asked for.
  EXPECT_EQ(CardData::getInfo(12, true), "");
  EXPECT_EQ(CardData::getInfo(-1, false), "");
  EXPECT_EQ(CardData::getInfo(CardData::R, true), "R card");
  EXPECT_EQ(CardData::getInfo(CardData::SSR, true), "<color=#ff0000>SSR</color>");
  EXPECT_EQ(CardData::getInfo(CardData::SSR, false), "SSR");
  EXPECT_EQ(CardData::getInfo(CardData::FOOD, true), "<color=#00aa00>Food</color>");
}

TEST_F(CardDataTest, BaseTablesKeepTheMarketsOrder) {
  // Copied into vectors so that the order is compared as well; looking up each id would pass in
  // any order.
  std::vector<std::pair<int, int>> prices(CardData::basePriceDc.begin(),
                                          CardData::basePriceDc.end());
  const std::vector<std::pair<int, int>> wantPrices = {{6, 30}, {7, 30},  {8, 20},
                                                       {9, 20}, {10, 20}, {11, 15}};
  EXPECT_EQ(prices, wantPrices);
  std::vector<std::pair<int, int>> trades(CardData::baseTradeDc.begin(),
                                          CardData::baseTradeDc.end());
  const std::vector<std::pair<int, int>> wantTrades = {{0, 15}, {1, 12}, {2, 9}, {3, 5}, {4, 3}};
  EXPECT_EQ(trades, wantTrades);
  // find() answers a missing id with a null pointer, not an end iterator, so the result has to be
  // tested before it is read.
  EXPECT_EQ(CardData::basePriceDc.find(CardData::SSR), nullptr);
}

TEST(InvTest, AnEntryWithNoCardsStaysButIsNotSaved) {
  Inv inv;
  inv.Add(CardData::FOOD, 0);
  EXPECT_EQ(inv.getCount(CardData::FOOD), 0);
  // With a count of 0, hasCard() asks whether there is an entry at all. It tells FOOD's empty
  // entry from WATER's missing one, where getCount() gives 0 for both.
  EXPECT_TRUE(inv.hasCard(CardData::FOOD, 0));
  EXPECT_FALSE(inv.hasCard(CardData::WATER, 0));
  EXPECT_TRUE(inv.saveData().empty());
  ASSERT_EQ(inv.inv.size(), 1u);
}

TEST(InvTest, ConsumeAndTradeRefuseWhenShort) {
  Inv inv;
  inv.Add(CardData::WATER, 1);
  EXPECT_FALSE(inv.consume(CardData::WATER, 2));
  EXPECT_EQ(inv.getCount(CardData::WATER), 1);
  EXPECT_FALSE(inv.consume(CardData::FOOD, 0));  // no entry at all
  // Consuming 0 succeeds here only because WATER has an entry; the same call for FOOD was refused
  // above.
  EXPECT_TRUE(inv.consume(CardData::WATER, 0));
  EXPECT_TRUE(inv.consume(CardData::WATER, 1));
  EXPECT_EQ(inv.getCount(CardData::WATER), 0);

  inv.Add(CardData::C, 14);
  // The last argument is the number of cards given up, and one card of the second id comes back.
  // With 14 of the 15 needed, neither side may change; the fifteenth card lets the trade through
  // and leaves 0 and 1.
  EXPECT_FALSE(inv.tradeCard(CardData::C, CardData::FOOD, 15));
  EXPECT_EQ(inv.getCount(CardData::C), 14);
  EXPECT_EQ(inv.getCount(CardData::FOOD), 0);
  inv.Add(CardData::C, 1);
  EXPECT_TRUE(inv.tradeCard(CardData::C, CardData::FOOD, 15));
  EXPECT_EQ(inv.getCount(CardData::C), 0);
  EXPECT_EQ(inv.getCount(CardData::FOOD), 1);
}

TEST(InvTest, RestoresEntriesInTheirSavedOrder) {
  // Read in pairs: 6, 3 is three FOOD and 0, 5 is five C. The ids are not in rising order, so
  // sorting on load or save would show.
  const std::vector<std::int32_t> saved = {6, 3, 0, 5};
  const Inv inv(saved);
  ASSERT_EQ(inv.inv.size(), 2u);
  EXPECT_EQ(inv.inv[0], CardData(CardData::FOOD, 3));
  EXPECT_EQ(inv.inv[1], CardData(CardData::C, 5));
  EXPECT_EQ(inv.saveData(), saved);
}

TEST(InvTest, AddingKeepsTheOrderOfFirstArrival) {
  Inv inv;
  inv.Add(CardData::SR, 1);
  inv.Add(CardData::FOOD, 2);
  // SR keeps its first place while its count goes from 1 to 3. C gets its entry from the add of 0
  // and its card from the next add, so it is saved as 0, 1.
  inv.Add(CardData::SR, 2);
  inv.Add(CardData::C, 0);
  inv.Add(CardData::C, 1);
  EXPECT_EQ(inv.saveData(), (std::vector<std::int32_t>{4, 3, 6, 2, 0, 1}));
}

TEST(InvTest, AnOddSavedListKeepsItsPairsAndDropsTheLastValue) {
  testing::FreshGame fresh;
  testing::LogCapture logs;
  const std::vector<std::int32_t> saved = {6, 3, 0, 5, 7};
  // The last 7 has no count to pair with, so it makes no entry and only leads to the warning.
  const Inv inv(saved);
  EXPECT_EQ(inv.saveData(), (std::vector<std::int32_t>{6, 3, 0, 5}));
  EXPECT_EQ(inv.getCount(CardData::WATER), 0);
  ASSERT_EQ(logs.warnings().size(), 1u);
  EXPECT_NE(logs.warnings()[0].find("odd"), std::string::npos);
}

TEST(InvTest, CountsFromADamagedListDoNotWrap) {
  testing::FreshGame fresh;
  const std::vector<std::int32_t> saved = {6, 2147483647};
  Inv inv(saved);
  // One more than 2147483647 does not fit an int32, and signed overflow is undefined in C++. The
  // count stays at the maximum and the added card is lost.
  inv.Add(CardData::FOOD, 1);
  EXPECT_EQ(inv.getCount(CardData::FOOD), 2147483647);
  EXPECT_TRUE(inv.consume(CardData::FOOD, 2147483647));
  EXPECT_EQ(inv.getCount(CardData::FOOD), 0);
}

// The inventory remembers where each id sits; whatever happens to the list,
// including changes made to it from outside, every answer must be the one
// a plain walk over the list gives. Random operations on ids the game has
// and ids it does not (a damaged save may bring them) are checked against
// such a walk after every step.
TEST(InvTest, AnswersAsAWalkOverTheListAfterAnyChange) {
  // The reference answer: it searches the list anew each time and remembers nothing between calls.
  // An id without an entry gives 0, as getCount() does.
  const auto walkCount = [](const Inv& inv, std::int32_t id) {
    for (const CardData& card : inv.inv) {
      if (card.id == id) return card.count;
    }
    return 0;
  };
  // The 9 in the two range() calls that pick an id is the length of this list and has to change
  // with it.
  const std::int32_t ids[] = {0, 3, 5, 6, 7, 11, -1, 12, 300};
  // The fixed seed repeats the same operations on every run, so a step number in a failure message
  // leads back to the same state.
  Random random(20240611);
  Inv inv;
  for (int step = 0; step < 20000; ++step) {
    const std::int32_t id = ids[random.range(0, 9)];
    const std::int32_t num = random.range(0, 4);
    switch (random.range(0, 8)) {
      case 0:
      case 1:
        inv.Add(id, num);
        break;
      case 2:
      case 3: {
        // Both facts are taken before consume() changes the list. The count alone is not enough:
        // with no entry it is 0, and consuming 0 must still be refused.
        const std::int32_t before = walkCount(inv, id);
        const bool had = std::any_of(inv.inv.begin(), inv.inv.end(),
                                     [&](const CardData& c) { return c.id == id; });
        ASSERT_EQ(inv.consume(id, num), had && before >= num) << "step " << step;
        break;
      }
      case 4:
        // Both ids may be the same. The result is not checked here; the probes after the switch
        // check the counts it leaves.
        inv.tradeCard(id, ids[random.range(0, 9)], num);
        break;
      case 5:
        // The list is public: reorder it behind the inventory's back.
        if (inv.inv.size() > 1) std::swap(inv.inv.front(), inv.inv.back());
        break;
      case 6:
        // Or drop an entry, which no rule does.
        if (!inv.inv.empty() && random.range(0, 4) == 0) inv.inv.erase(inv.inv.begin());
        break;
      // Going through saveData() also drops the empty entries, so hasCard(id, 0) turns false for
      // their ids.
      default:
        // Or start over from the saved form.
        if (random.range(0, 20) == 0) inv = Inv(inv.saveData());
        break;
    }
    // Every id is asked, not just the one picked: erasing the first entry shifts all the others,
    // and a swap moves two at once.
    for (const std::int32_t probe : ids) {
      ASSERT_EQ(inv.getCount(probe), walkCount(inv, probe)) << "step " << step << " id " << probe;
      ASSERT_EQ(inv.hasCard(probe, 0),
                std::any_of(inv.inv.begin(), inv.inv.end(),
                            [&](const CardData& c) { return c.id == probe; }));
    }
  }
}

}  // namespace
}  // namespace castaway
