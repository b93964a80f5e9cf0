#pragma once

#include <cstdint>

#include "rules/refusal.h"

namespace castaway {

class PlayerData;

// The market dialog's two actions on the current run, as the game screen
// and the balance simulator both make them. Each changes only the run and
// reports what the screen shows (the reporter counts the day's trades
// toward their achievements); a refusal changes nothing and says why.

// Why the market refused: notSupply, noPrice, noneHeld (the screen says
// "tip_syserror"), notADeal or tooFew ("tip_notenough").
using MarketRefusal = Refusal;

struct Sale {
  bool sold = false;
  MarketRefusal why = MarketRefusal::none;
  std::int32_t card = 0;
  std::int32_t price = 0;            // money gained
  std::int32_t held = 0;             // of the card, after the sale
  std::int32_t dailyTradeCount = 0;  // after the sale
};

// Sells one card for today's price: one card fewer, the price added to the
// money, one more trade of the day. The screen then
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
// one more trade of the day. A deal is refused when
// it is not one the market can offer (a rank card, a supply card, a count
// of at least one), so a damaged deal can neither hand out cards for
// nothing nor trade for an SSR.
Deal takeDeal(PlayerData& run, std::int32_t rank, std::int32_t supply, std::int32_t count);

// Whether takeDeal would refuse that deal now, and why (none: it would
// trade), changing nothing: the screen shows a deal the castaway cannot pay
// as off before it is pressed.
MarketRefusal dealRefusalNow(const PlayerData& run, std::int32_t rank, std::int32_t supply,
                             std::int32_t count);

// The market offers a refresh of its deals and prices for a rewarded video
// on every VIDEO_REFRESH_EVERY-th day of a run.
inline constexpr std::int32_t VIDEO_REFRESH_EVERY = 7;
constexpr bool videoRefreshOffered(std::int32_t day) {
  return day >= 1 && day % VIDEO_REFRESH_EVERY == 0;
}

}  // namespace castaway
