/*
 * Sells single supply cards and trades rank cards for a supply card, reporting each result in a
 * Sale or Deal that also carries the counts held afterwards. Both flows test the request before
 * touching the run; a request that makes no sense is logged, while merely lacking cards is not.
 */
#include "rules/market_flows.h"

#include "platform/core/log.h"
#include "rules/card_data.h"
#include "rules/player_data.h"

namespace castaway {

Sale sellCard(PlayerData& run, std::int32_t card) {
  Sale sale;
  sale.card = card;
  // Set before the tests so that a refusal reports the day's unchanged count.
  sale.dailyTradeCount = run.dailyTradeCount;
  const auto refuse = [&](MarketRefusal why) {
    sale.why = why;
    sale.held = run.inv.getCount(card);
    return sale;
  };
  if (!CardData::isSupply(card)) {
    log::error("Market: card id ", card, " is not for sale");
    return refuse(MarketRefusal::notSupply);
  }
  // Without a price the card would go for nothing.
  if (!run.tradeSys.todayPriceDc.contains(card)) {
    log::error("Market: no price today for card id ", card, "; not sold");
    return refuse(MarketRefusal::noPrice);
  }
  const std::int32_t price = run.tradeSys.getPrice(card);
  // The last test and the first change in one: past this point the sale cannot be refused.
  if (!run.inv.consume(card, 1)) return refuse(MarketRefusal::noneHeld);
  run.money += price;
  ++run.dailyTradeCount;
  sale.sold = true;
  sale.price = price;
  sale.held = run.inv.getCount(card);
  sale.dailyTradeCount = run.dailyTradeCount;
  return sale;
}

MarketRefusal dealRefusalNow(const PlayerData& run, std::int32_t rank, std::int32_t supply,
                             std::int32_t count) {
  if (!CardData::isRank(rank) || !CardData::isSupply(supply) || count < 1) {
    return MarketRefusal::notADeal;
  }
  return run.inv.getCount(rank) >= count ? MarketRefusal::none : MarketRefusal::tooFew;
}

Deal takeDeal(PlayerData& run, std::int32_t rank, std::int32_t supply, std::int32_t count) {
  Deal deal{false, MarketRefusal::none, rank, count, supply, 0, 0, run.dailyTradeCount};
  const auto held = [&] {
    deal.rankHeld = run.inv.getCount(rank);
    deal.supplyHeld = run.inv.getCount(supply);
  };
  // Only notADeal stops here; a tooFew answer falls through to the trade below, whose own failure
  // reports it.
  if (const MarketRefusal why = dealRefusalNow(run, rank, supply, count);
      why == MarketRefusal::notADeal) {
    log::error("Market: no deal gives card id ", supply, " for ", count, " of card id ", rank);
    deal.why = why;
    held();
    return deal;
  }
  if (!run.tradeCard(rank, supply, count)) {
    deal.why = MarketRefusal::tooFew;
    held();
    return deal;
  }
  deal.traded = true;
  // Read again after the trade, as the value copied into deal at the start predates it.
  deal.dailyTradeCount = run.dailyTradeCount;
  held();
  return deal;
}

}  // namespace castaway
