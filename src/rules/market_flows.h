#pragma once

#include <cstdint>

namespace castaway {

class PlayerData;

// The market dialog's two actions on the current run, as the game screen
// and the balance simulator both make them. Each changes only the run and
// the achievements and reports what the screen shows; a refusal changes
// nothing and says why.

// Why the market refused.
enum class MarketRefusal {
  none,
  notSupply,  // a sale of a card the market does not buy
  noPrice,    // the market has no price for it today
  noneHeld,   // a sale of a card no longer held ("tip_syserror")
  notADeal,   // a deal that is not rank cards for one supply card
  tooFew,     // a deal asking more rank cards than held ("tip_notenough")
};

struct Sale {
  bool sold = false;
  MarketRefusal why = MarketRefusal::none;
  std::int32_t card = 0;
  std::int32_t price = 0;            // money gained
  std::int32_t held = 0;             // of the card, after the sale
  std::int32_t dailyTradeCount = 0;  // after the sale
};

// Sells one card for today's price: one card fewer, the price added to the
// money, one more trade of the day, the trade achievements. The screen then
// redraws, shows "soldout" with the card and the price, sets the row's
// count and hides its button when `held` is 0.
Sale sellCard(PlayerData& run, std::int32_t card);

struct Deal {
  bool traded = false;
  MarketRefusal why = MarketRefusal::none;
  std::int32_t rank = 0;
  std::int32_t count = 0;
  std::int32_t supply = 0;
  std::int32_t rankHeld = 0;    // after the deal
  std::int32_t supplyHeld = 0;  // after the deal
  std::int32_t dailyTradeCount = 0;
};

// Takes a deal of the day: `count` cards of `rank` for one `supply` card,
// one more trade of the day, the trade achievements. A deal is refused when
// it is not one the market can offer (a rank card, a supply card, a count
// of at least one), so a damaged deal can neither hand out cards for
// nothing nor trade for an SSR.
Deal takeDeal(PlayerData& run, std::int32_t rank, std::int32_t supply, std::int32_t count);

// The trade achievements after every deal and sale: "trade_1" unlocked,
// the others' progress set to the day's trades, only "trade_1000" saved.
void reportTradeAchievement(int num);

}  // namespace castaway
