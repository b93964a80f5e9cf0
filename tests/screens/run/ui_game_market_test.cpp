// The game screen's market dialog: deal rows and their colours, the sell
// list, the tomorrow's-price preview and the video refresh.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/context/translate.h"
#include "profile/achievement_mgr.h"
#include "rules/card_data.h"
#include "screens/run/game_screen_fixture.h"
#include "services/ads/ad_mgr.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::GameScreenTest;
using testing::playFor;

// Drives the market dialog as a player would and compares what it shows with the run behind it. A
// case enters a run, sets up what it needs of day, talents, inventory and deals, and then opens
// the dialog; taps go to nodes looked up by path, and results are read both from the texts and
// from the run. Changes written straight into the run redraw nothing by themselves, so the cases
// refresh the store or show the screen anew after them. Deal rows are found by their cost, as in
// 2_9, and sell rows by the card's place after FOOD.
class MarketTest : public GameScreenTest {
 protected:
  // The sell row of a supply card, and its parts.
  std::string sellRow(int card) {
    // Rows are numbered from one in the order of the card ids: FOOD gives sell1, the id two above
    // it sell3. The card must therefore be FOOD or a later supply; the loops below go up to
    // M_MIND.
    return "//sellRows/sell" + std::to_string(card - CardData::FOOD + 1);
  }
  std::string sellButton(int card) { return sellRow(card) + "/buyBtn2 (1)"; }
  std::string sellCount(int card) { return sellRow(card) + "/card1/count"; }
  void openMarket() { screen().showSellStore(screen().storeObj); }
  // Today's deals replaced by one: `count` of `rank` for one `supply`.
  void onlyDeal(int supply, int rank, int count) {
    // Without the clearing, the day's own deals would stay beside this one. The cost is stored as
    // rank, underscore, count, and the row takes that text as its name, which is how the cases
    // find it: nine of A, whose id is 2, becomes 2_9.
    run().tradeSys.todayDealCardDc.clear();
    run().tradeSys.todayDealCardDc.set(supply, std::to_string(rank) + "_" + std::to_string(count));
    // Redraws the rows from the changed deals. Whatever else the rows depend on, such as the trade
    // multiplier, has to be set before this call.
    screen().refreshStore();
  }
  void rewardVideo(const std::string& scenario) {
    // No video is played: the message for a viewed one goes straight to the dispatcher's
    // listeners, with the scenario as its payload. From that text the screen has to tell whether
    // the reward is its own.
    ADMgr::instance().dispatcher.dispatch(
        Message(std::string(ADMgr::VIDEO_VIEWED), &ADMgr::instance(), scenario));
  }
};

TEST_F(MarketTest, DealRowsShowTheDaysDealsAndAreNamedAfterTheirCost) {
  UIGameMain& game = enter(RunKind::normal);
  // The size is asserted first, as the loop would check nothing on a day without deals. The index
  // runs along with the map's own order, so row i must hold the i-th deal.
  ASSERT_EQ(run().tradeSys.todayDealCardDc.size(), 3u);
  std::size_t i = 0;
  for (const auto& [supply, cost] : run().tradeSys.todayDealCardDc) {
    const engine::Node* row = scene.find(game.cardObjs[i++].row);
    EXPECT_EQ(row->name(), cost);
    EXPECT_EQ(row->find("card1")->text()->text,
              "<color=#FBE637FF>" + CardData::getInfo(supply, false) + "</color>");
  }
}

// A multiplier and the tags expected round the cost. Both tags are empty for exactly one, so the
// expected text is then the plain one without markup.
struct ColourCase {
  std::string name;
  float multiplier;
  std::string open, close;
};

class DealColours : public MarketTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(DealColours, TheCostTakesTheMultipliersColourAndExactlyOneNone) {
  const ColourCase& c = GetParam();
  enter(RunKind::normal);
  // Set before the deal is drawn, so that the rows are filled with it in place. The expected count
  // is x9 for all three multipliers: here the factor shows in the colour alone.
  run().genius.tradeCardNum = c.multiplier;
  run().inv.Add(CardData::A, 2);
  onlyDeal(CardData::FOOD, CardData::A, 9);
  const std::string plain = CardData::getInfo(CardData::A, true) + " x9";
  EXPECT_EQ(text("//2_9/card1/Text (1)"), c.open + plain + c.close);
  // Opened, the cost stays as it is; what is held shows under it.
  openMarket();
  EXPECT_EQ(text("//2_9/card1/Text (1)"), c.open + plain + c.close);
  EXPECT_EQ(text("//2_9/giveHeld"), tr("deal_held", {"2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Multipliers, DealColours,
    ::testing::Values(ColourCase{"Dearer", 1.2f, "<color=#760c0c>", "</color>"},
                      ColourCase{"ExactlyOne", 1.0f, "", ""},
                      ColourCase{"Cheaper", 0.8f, "<color=#007f00>", "</color>"}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

struct RefreshDayCase {
  int day;
  bool offered;
};

class RefreshDays : public MarketTest, public ::testing::WithParamInterface<RefreshDayCase> {};

TEST_P(RefreshDays, TheVideoRefreshIsOfferedEverySeventhDayOnly) {
  enter(RunKind::normal);
  // The day is written straight into the run, so the store has to be refreshed before the dialog
  // can show an offer that fits it.
  run().days = GetParam().day;
  screen().refreshStore();
  openMarket();
  EXPECT_EQ(shown("//ADRefresh"), GetParam().offered);
}

// The days on both sides of 7 and 14 pin the step: 6 and 8 must fail where 7 passes. Day 0 divides
// by seven as well, yet nothing is offered then, so a bare remainder check would not be enough.
INSTANTIATE_TEST_SUITE_P(Days, RefreshDays,
                         ::testing::Values(RefreshDayCase{0, false}, RefreshDayCase{1, false},
                                           RefreshDayCase{6, false}, RefreshDayCase{7, true},
                                           RefreshDayCase{8, false}, RefreshDayCase{13, false},
                                           RefreshDayCase{14, true}, RefreshDayCase{20, false},
                                           RefreshDayCase{21, true}),
                         [](const ::testing::TestParamInfo<RefreshDayCase>& info) {
                           return "Day" + std::to_string(info.param.day);
                         });

TEST_F(MarketTest, AVideoRefreshMovesTheMarketOnAndHidesItsButtonUntilShownAnew) {
  enter(RunKind::normal);
  run().days = 7;
  screen().refreshStore();
  openMarket();
  ASSERT_TRUE(shown("//ADRefresh"));
  // Taken before any reward arrives, because the refresh moves the prices on and the announced
  // ones could no longer be asked for.
  const auto announced = run().tradeSys.getTomorrowPrice();
  // Another scenario's reward changes nothing.
  rewardVideo(ADMgr::instance().SID_ACH());
  EXPECT_TRUE(shown("//ADRefresh"));
  rewardVideo(ADMgr::instance().SID_RFS());
  // Called without a card, getPrice gives all of today's prices, so the whole table is compared
  // and not just the food row read further down.
  EXPECT_EQ(run().tradeSys.getPrice(), announced) << "today takes the announced prices";
  EXPECT_TRUE(shown("//storeObj"));
  EXPECT_FALSE(shown("//ADRefresh"));
  EXPECT_EQ(text(sellRow(CardData::FOOD) + "/card1/Text (1)"),
            tr("price") + std::to_string(*announced.find(CardData::FOOD)));
  // Reopening the dialog must not bring the offer back, while showing the screen again must. The
  // day stays 7 throughout, so it is the showing and not the date that resets it.
  screen().closeObj(screen().storeObj);
  openMarket();
  EXPECT_FALSE(shown("//ADRefresh")) << "until the screen is shown anew";
  reshow();
  openMarket();
  EXPECT_TRUE(shown("//ADRefresh"));
}

TEST_F(MarketTest, SellingTheLastFoodZeroesItsCountAndHidesItsButtonAtOnce) {
  enter(RunKind::normal);
  run().inv.Add(CardData::FOOD, 1);
  openMarket();
  ASSERT_TRUE(shown(sellButton(CardData::FOOD)));
  EXPECT_EQ(text(sellCount(CardData::FOOD)), "(1)");
  EXPECT_FALSE(shown(sellButton(CardData::WATER))) << "none held";
  EXPECT_EQ(text(sellCount(CardData::WATER)), "(0)");
  // Price and total are read before the tap, so the new total is measured against what the player
  // had when pressing.
  const int price = run().tradeSys.getPrice(CardData::FOOD);
  const int money = run().money;
  ASSERT_TRUE(tap(sellButton(CardData::FOOD)));
  EXPECT_EQ(run().money, money + price);
  EXPECT_EQ(run().inv.getCount(CardData::FOOD), 0);
  EXPECT_EQ(run().dailyTradeCount, 1);
  // The dialog has stayed open since before the tap, so the sale itself must have redrawn the
  // count and hidden the button; no new opening helps it.
  EXPECT_EQ(text(sellCount(CardData::FOOD)), "(0)");
  EXPECT_FALSE(shown(sellButton(CardData::FOOD)));
  EXPECT_EQ(text("//gamePanel/moneyTxt"), std::to_string(money + price));
  EXPECT_EQ(text("//tipsTxt"),
            tr("soldout", {CardData::getInfo(CardData::FOOD, true), std::to_string(price)}));
  EXPECT_TRUE(shown("//tipsObj/bgC"));
}

TEST_F(MarketTest, ASaleOfACardNoLongerHeldIsReportedAndChangesNothing) {
  enter(RunKind::normal);
  run().inv.Add(CardData::WATER, 1);
  openMarket();
  // Taking the card straight from the inventory redraws nothing, so the button drawn for one water
  // is still there to tap. The sale has to look at the inventory again; going by the button, it
  // would pay for a card that is gone.
  run().inv.consume(CardData::WATER, 1);  // gone behind the dialog's back
  const int money = run().money;
  ASSERT_TRUE(tap(sellButton(CardData::WATER)));
  EXPECT_EQ(topAlert(), tr("tip_syserror"));
  EXPECT_EQ(run().money, money);
  EXPECT_EQ(run().dailyTradeCount, 0);
}

TEST_F(MarketTest, TradingForWaterWhileHoldingNoneShowsItsSellButton) {
  enter(RunKind::normal);
  run().inv.Add(CardData::C, 5);
  // Five of C are held and three asked, so the trade leaves two and brings one water. The id of C
  // is 0, hence the row name 0_3.
  onlyDeal(CardData::WATER, CardData::C, 3);
  openMarket();
  ASSERT_FALSE(shown(sellButton(CardData::WATER)));
  ASSERT_TRUE(tap("//0_3/buyBtn2 (1)"));
  EXPECT_EQ(run().inv.getCount(CardData::WATER), 1);
  EXPECT_EQ(run().inv.getCount(CardData::C), 2);
  EXPECT_TRUE(shown(sellButton(CardData::WATER)));
  EXPECT_EQ(text(sellCount(CardData::WATER)), "(1)");
  EXPECT_EQ(text("//0_3/card1/Text (1)"), CardData::getInfo(CardData::C, true) + " x3");
  EXPECT_EQ(text("//0_3/giveHeld"), tr("deal_held", {"2"})) << "what is given, as held now";
  EXPECT_EQ(text("//0_3/card1/count"), tr("deal_held", {"1"})) << "what is got, as held now";
  EXPECT_EQ(text("//tipsTxt"), tr("tip_trade", {CardData::getInfo(CardData::WATER, true)}));
  EXPECT_TRUE(shown("//tipsObj/bgfood"));
  EXPECT_EQ(scene.find("//tipsObj/supplyIcon")->image()->picture, "tip_supply_water");
  // The button it showed sells the new card.
  ASSERT_TRUE(tap(sellButton(CardData::WATER)));
  EXPECT_EQ(run().inv.getCount(CardData::WATER), 0);
  // The trade and the sale after it both add to the day's count, which makes two.
  EXPECT_EQ(run().dailyTradeCount, 2);
}

// A card bought while tomorrow's prices show can be sold at once, at today's
// price: the trade shows its sell button whatever the preview shows.
TEST_F(MarketTest, TradingWhileThePreviewIsOnShowsTheNewCardsSellButton) {
  enter(RunKind::normal);
  run().genius.isBussinessMan = true;
  // The talent was given after the run was entered, so the screen is shown again before its switch
  // is tapped.
  reshow();
  run().inv.Add(CardData::C, 5);
  onlyDeal(CardData::WATER, CardData::C, 3);
  openMarket();
  ASSERT_TRUE(tap("//bussinessBtn"));
  // Two things hide the button here: no water is held, and the preview is on. The trade removes
  // just the first, and the button must come back all the same.
  ASSERT_FALSE(shown(sellButton(CardData::WATER)));
  ASSERT_TRUE(tap("//0_3/buyBtn2 (1)"));
  EXPECT_TRUE(shown(sellButton(CardData::WATER)));
  EXPECT_EQ(text(sellCount(CardData::WATER)), "(1)");
  const std::int32_t money = run().money;
  // Read from today's table before the tap. The preview shows other figures at this moment, and a
  // sale that paid those would miss this sum.
  const std::int32_t today = *run().tradeSys.getPrice().find(CardData::WATER);
  ASSERT_TRUE(tap(sellButton(CardData::WATER)));
  EXPECT_EQ(run().money, money + today);
}

TEST_F(MarketTest, ADealAskingMoreThanHeldNamesTheShortCard) {
  enter(RunKind::normal);
  run().inv.Add(CardData::R, 2);
  // Two held against three asked. The refusal has to come before anything is taken, so both cards
  // and the trade count are checked to be as they were.
  onlyDeal(CardData::FOOD, CardData::R, 3);
  openMarket();
  EXPECT_EQ(scene.find("//3_3/buyBtn2 (1)")->image()->picture, "btn_small_off");
  ASSERT_TRUE(tap("//3_3/buyBtn2 (1)")) << "looking off, it still says why";
  EXPECT_EQ(topAlert(), tr("tip_notenough", {CardData::getInfo(CardData::R, true)}));
  EXPECT_EQ(run().inv.getCount(CardData::R), 2);
  EXPECT_EQ(run().inv.getCount(CardData::FOOD), 0);
  EXPECT_EQ(run().dailyTradeCount, 0);
}

TEST_F(MarketTest, TheBusinessPreviewSwapsButtonsForTomorrowAndReopeningSwitchesItOff) {
  enter(RunKind::normal);
  run().genius.isBussinessMan = true;
  reshow();
  ASSERT_TRUE(scene.find("//bussinessBtn")->active());
  // One of each is held so that these rows have a button to lose; an empty row offers none anyway
  // and would prove nothing about the preview. The loop relies on the ids from FOOD to M_MIND
  // following one another.
  for (int card = CardData::FOOD; card <= CardData::M_MIND; ++card) run().inv.Add(card, 1);
  openMarket();
  ASSERT_TRUE(tap("//bussinessBtn"));
  const auto tomorrow = run().tradeSys.getTomorrowPrice();
  for (int card = CardData::FOOD; card <= CardData::M_MIND; ++card) {
    EXPECT_FALSE(shown(sellButton(card))) << card;
    EXPECT_TRUE(shown(sellRow(card) + "/card1/tomorrow")) << card;
    EXPECT_EQ(text(sellRow(card) + "/card1/tomorrow"),
              tr("tomorrow_price") + std::to_string(*tomorrow.find(card)));
  }
  screen().closeObj(screen().storeObj);
  openMarket();
  // The toggle is checked as well as the rows: left on above today's prices, its next tap would
  // switch off a preview that is not showing.
  EXPECT_EQ(scene.find("//bussinessBtn")->toggle()->value, false);
  for (int card = CardData::FOOD; card <= CardData::M_MIND; ++card) {
    EXPECT_TRUE(shown(sellButton(card))) << card;
    EXPECT_FALSE(shown(sellRow(card) + "/card1/tomorrow")) << card;
  }
}

// Each deal says which side is given and which is got, with what the
// castaway holds of both, from the moment the market opens.
TEST_F(MarketTest, ADealSaysWhatIsGivenAndWhatIsGotWithWhatIsHeld) {
  enter(RunKind::normal);
  run().inv.Add(CardData::B, 4);
  run().inv.Add(CardData::FOOD, 2);
  onlyDeal(CardData::FOOD, CardData::B, 3);
  openMarket();
  EXPECT_EQ(text("//1_3/giveCaption"), tr("deal_give"));
  EXPECT_EQ(text("//1_3/card1/Text (1)"), CardData::getInfo(CardData::B, true) + " x3");
  EXPECT_EQ(text("//1_3/giveHeld"), tr("deal_held", {"4"}));
  EXPECT_EQ(text("//1_3/getCaption"), tr("deal_get"));
  EXPECT_EQ(text("//1_3/card1"),
            "<color=#FBE637FF>" + CardData::getInfo(CardData::FOOD, false) + "</color>");
  EXPECT_EQ(text("//1_3/card1/count"), tr("deal_held", {"2"}));
  // This pointer is read again after the trade, so the case relies on the trade redrawing the row
  // in place and not replacing its nodes.
  const engine::Node* trade = scene.find("//1_3/buyBtn2 (1)");
  EXPECT_EQ(trade->image()->picture, "btn_small") << "four held, three asked";
  ASSERT_TRUE(tap("//1_3/buyBtn2 (1)"));
  EXPECT_EQ(trade->image()->picture, "btn_small_off") << "one left of three";
  EXPECT_EQ(text("//1_3/giveHeld"), tr("deal_held", {"1"}));
  EXPECT_EQ(text("//1_3/card1/count"), tr("deal_held", {"3"}));
  // Food goes from 2 to 3 by the trade and back to 2 by this sale, so a sale has to redraw the
  // deal rows along with the sell list.
  ASSERT_TRUE(tap(sellButton(CardData::FOOD)));
  EXPECT_EQ(text("//1_3/card1/count"), tr("deal_held", {"2"})) << "a sale, too, is seen";
}

// A sell row with nothing to sell is faint and offers no button; one held
// again is drawn whole.
TEST_F(MarketTest, ASellRowWithNothingToSellLooksEmpty) {
  enter(RunKind::normal);
  run().inv.Add(CardData::FOOD, 1);
  run().inv.Add(CardData::C, 3);
  onlyDeal(CardData::WATER, CardData::C, 3);
  openMarket();
  // Looks the row up at each call, so it gives the opacity as it stands after the latest sale,
  // toggle or trade.
  const auto opacity = [&](int card) { return scene.find(sellRow(card))->opacity(); };
  EXPECT_FLOAT_EQ(opacity(CardData::FOOD), 1.0f);
  EXPECT_LT(opacity(CardData::WATER), 0.5f);
  EXPECT_FALSE(shown(sellButton(CardData::WATER)));
  ASSERT_TRUE(tap(sellButton(CardData::FOOD)));
  EXPECT_LT(opacity(CardData::FOOD), 0.5f) << "the last one sold";
  // Tomorrow's prices are read whole, held or not, and the rows fade back
  // when the preview goes off.
  screen().onToggleValueChanged(true);
  // The handler is called directly, which spares this case the talent that the switch needs. FOOD,
  // sold out above, is the row to watch: faint, then whole, then faint again.
  EXPECT_FLOAT_EQ(opacity(CardData::FOOD), 1.0f);
  screen().onToggleValueChanged(false);
  EXPECT_LT(opacity(CardData::FOOD), 0.5f);
  ASSERT_TRUE(tap("//0_3/buyBtn2 (1)"));
  EXPECT_FLOAT_EQ(opacity(CardData::WATER), 1.0f) << "a card got in a trade can be sold";
}

// The coins show inside the market, which covers the screen's counter, and
// count up to a sale's new total.
TEST_F(MarketTest, TheMarketsCoinsCountUpOnASale) {
  enter(RunKind::normal);
  run().inv.Add(CardData::FOOD, 1);
  openMarket();
  const int money = run().money;
  const std::string coins = "//storeObj/frame/coins/coinsTxt";
  EXPECT_EQ(text(coins), std::to_string(money));
  const int price = run().tradeSys.getPrice(CardData::FOOD);
  // The midway check needs a whole number strictly between the old and the new total. With a price
  // of 1 there is none, so the case stops here instead of failing on the count.
  ASSERT_GT(price, 1);
  ASSERT_TRUE(tap(sellButton(CardData::FOOD)));
  EXPECT_EQ(text(coins), std::to_string(money)) << "it counts from the old total";
  playFor(0.2);
  const int midway = std::stoi(text(coins));
  EXPECT_GT(midway, money);
  EXPECT_LT(midway, money + price);
  // With this, 0.8 seconds have passed since the sale, and the counter must have come to rest on
  // the exact total.
  playFor(0.6);
  EXPECT_EQ(text(coins), std::to_string(money + price));
  // Opened again, it shows the total at once.
  screen().closeObj(screen().storeObj);
  // Added while the dialog is closed. The text is read straight after the opening with no time
  // played, so a counter that ran up from the last shown total would be caught.
  run().money += 7;
  openMarket();
  EXPECT_EQ(text(coins), std::to_string(money + price + 7));
}

// Ten sales as a player makes them, then the game starts again on the same
// saved data: the trade achievements' progress was stored with the trades.
TEST_F(MarketTest, TheTradeAchievementsOfTenSalesOutliveARestart) {
  enter(RunKind::normal);
  run().inv.Add(CardData::FOOD, 10);
  openMarket();
  for (int sale = 1; sale <= 10; ++sale) {
    // Ten in stock for ten taps: the button goes with the last food, so a card lost on the way
    // would make a later tap fail.
    ASSERT_TRUE(tap(sellButton(CardData::FOOD))) << "sale " << sale;
  }
  ASSERT_EQ(run().dailyTradeCount, 10);
  // Dropped before the restart, so that the figures below come from what was stored and not from
  // objects of the first game.
  main.reset();
  fresh.restart();
  const AchievementMap& registry = AchievementMgr::instance().dumpData();
  // Ten sales count towards all five, but progress stops at its goal: TRADE_1 stays at 1, TRADE_10
  // is just reached, and the larger ones stand at 10.
  const struct {
    std::string_view id;
    int cur;
  } stored[] = {{AchievementMgr::TRADE_1, 1},
                {AchievementMgr::TRADE_10, 10},
                {AchievementMgr::TRADE_100, 10},
                {AchievementMgr::TRADE_500, 10},
                {AchievementMgr::TRADE_1000, 10}};
  for (const auto& s : stored) {
    const AchievementData* record = registry.find(s.id);
    ASSERT_NE(record, nullptr) << s.id;
    EXPECT_EQ(record->cur, s.cur) << s.id;
  }
  EXPECT_TRUE(registry.find(AchievementMgr::TRADE_10)->complete());
}

// Tomorrow's prices wait for the merchant's switch: when the market first
// opens, every sell row shows today's price and its button, with the
// talent or without it.
class FirstOpening : public MarketTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstOpening, TheMarketShowsOnlyTodaysPrices) {
  enter(RunKind::normal);
  // The talent decides whether the switch is there, not what the rows first show: apart from the
  // last check, both runs expect the same.
  run().genius.isBussinessMan = GetParam();
  reshow();
  for (int card = CardData::FOOD; card <= CardData::M_MIND; ++card) run().inv.Add(card, 1);
  openMarket();
  const auto today = run().tradeSys.getPrice();
  for (int card = CardData::FOOD; card <= CardData::M_MIND; ++card) {
    EXPECT_FALSE(shown(sellRow(card) + "/card1/tomorrow")) << card;
    EXPECT_TRUE(shown(sellButton(card))) << card;
    EXPECT_EQ(text(sellRow(card) + "/card1/Text (1)"),
              tr("price") + std::to_string(*today.find(card)))
        << card;
  }
  EXPECT_EQ(shown("//bussinessBtn"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Talents, FirstOpening, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "AsAMerchant" : "WithoutTheMerchantTalent";
                         });

TEST_F(MarketTest, OnlyAMerchantSeesThePreview) {
  enter(RunKind::normal);
  run().genius.isBussinessMan = false;
  reshow();
  // The market is still closed here. The merchant's case above finds the switch active at the same
  // point, so this flag speaks of the switch itself and not of the closed dialog round it.
  EXPECT_FALSE(scene.find("//bussinessBtn")->active());
}

}  // namespace
}  // namespace castaway
