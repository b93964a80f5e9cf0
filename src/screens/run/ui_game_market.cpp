// The game screen's market dialog: the day's deals, the sell list with its
// tomorrow's-price preview, and the video refresh. Every trade and sale goes
// through the shared market flows, so the simulator counts what a player
// sees.

#include <cmath>
#include <string>

#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/engine/press.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_runner.h"
#include "rules/card_data.h"
#include "rules/market_flows.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "services/ads/ad_mgr.h"
#include "services/report/reporter.h"

namespace castaway {

namespace {

// A deal's button: bright while the castaway can pay, grey (still pressed
// for the reason) while he cannot.
constexpr std::string_view kTradeOn = "btn_small";
constexpr std::string_view kTradeOff = "btn_small_off";

// A sell row with nothing to sell is drawn faint: it reads as empty, not as
// an offer to press.
constexpr float kEmptyRowOpacity = 0.45f;
// The market's coins count up to a sale's new total over this long.
constexpr double kCoinSeconds = 0.6;

constexpr std::size_t kDealRows = 3;
constexpr std::size_t kSellRows = 6;

std::string gold(std::int32_t card) {
  return "<color=#FBE637FF>" + CardData::getInfo(card, false) + "</color>";
}

std::string held(std::int32_t count) {
  return "(" + std::to_string(count) + ")";
}

// Sell row k belongs to card id k + 6.
std::size_t sellRowOf(std::int32_t card) {
  // Card 8 gives row 2. A card below FOOD gives a negative difference that wraps to a huge
  // unsigned value, so the one upper bound check made by the callers rejects ids on both sides of
  // the range.
  return static_cast<std::size_t>(card - CardData::FOOD);
}

}  // namespace

void UIGameMain::bindMarket(engine::LayoutBinder& binder) {
  using engine::Need;
  binder.bind(storeObj, "storeObj");
  binder.bind(refreshBtn, "storeObj/frame/ADRefresh", Need::button);
  binder.bind(bussinessBtn, "bussinessBtn", Need::toggle);
  binder.bind(storeCoins, "storeObj/frame/coins/coinsTxt", Need::text);
  const auto rows = [&](std::string_view group, std::string_view stem, std::size_t count) {
    std::vector<MarketRow> bound;
    for (std::size_t i = 1; i <= count; ++i) {
      const std::string row =
          "storeObj/frame/" + std::string(group) + "/" + std::string(stem) + std::to_string(i);
      bound.push_back(group == "dealRows" ? MarketRow::bindDeal(binder, row)
                                          : MarketRow::bind(binder, row));
    }
    return bound;
  };
  cardObjs = rows("dealRows", "deal", kDealRows);
  cardSellObjs = rows("sellRows", "sell", kSellRows);
  binder.handler("showSellStore",
                 [this](const engine::HandlerCall& call) { showSellStore(call.argument); });
  binder.handler("onToggleValueChanged",
                 [this](const engine::HandlerCall& call) { onToggleValueChanged(call.value); });
  binder.handler("ADRefreshStore", [this] { ADRefreshStore(); });
}

bool UIGameMain::storeShown() const {
  return storeObj->activeInHierarchy();
}

std::string UIGameMain::dealCost(std::int32_t rank, std::int32_t count) const {
  std::string cost = CardData::getInfo(rank, true) + " x" + std::to_string(count);
  const float multiplier = pd().genius.tradeCardNum;
  if (multiplier > 1.0f) return "<color=#760c0c>" + cost + "</color>";
  if (multiplier < 1.0f) return "<color=#007f00>" + cost + "</color>";
  return cost;
}

void UIGameMain::refreshStore() {
  const PlayerData& run = pd();
  dealSupplies_.assign(cardObjs.size(), 0);
  std::size_t i = 0;
  for (const auto& [supply, text] : run.tradeSys.todayDealCardDc) {
    if (i >= cardObjs.size()) {
      log::warning("game screen: the market offers more deals than the dialog has rows");
      break;
    }
    const std::optional<TradeSystem::Deal> deal = TradeSystem::parseDeal(text);
    if (!deal) {
      log::error("game screen: the deal \"", text, "\" cannot be read; its row stays empty");
      continue;
    }
    const MarketRow& row = cardObjs[i++];
    row.row->setActive(true);
    row.card->setText(gold(supply));
    // The row's name records its cost: "rank_count".
    row.row->setName(std::to_string(deal->rank) + "_" + std::to_string(deal->count));
    row.cost->setText(dealCost(deal->rank, deal->count));
    dealSupplies_[i - 1] = supply;
    const std::int32_t rank = deal->rank;
    const std::int32_t count = deal->count;
    const std::int32_t offered = supply;
    row.button->button()->clicks.replace(
        [this, rank, offered, count] { tradeCard(rank, offered, count); });
  }
  // Rows without a deal today (a market at construction values has none).
  for (; i < cardObjs.size(); ++i) cardObjs[i].row->setActive(false);
  fillDealCosts();
  refreshBtn->setActive(videoRefreshOffered(run.days));
}

void UIGameMain::showSellStore(engine::NodeId store) {
  // 1.
  showObj(store);
  // 2, 3.
  const PlayerData& run = pd();
  const OrderedMap<std::int32_t, std::int32_t> today = run.tradeSys.getPrice();
  const OrderedMap<std::int32_t, std::int32_t> tomorrow = run.tradeSys.getTomorrowPrice();
  for (const auto& [card, price] : today) {
    if (!CardData::isSupply(card)) continue;
    const std::size_t i = sellRowOf(card);
    if (i >= cardSellObjs.size()) continue;
    const MarketRow& row = cardSellObjs[i];
    row.card->setText(gold(card));
    row.cost->setText(tr("price") + std::to_string(price));
    const std::int32_t* later = tomorrow.find(card);
    row.tomorrow->setText(tr("tomorrow_price") + std::to_string(later != nullptr ? *later : 0));
    row.tomorrow->setActive(false);
    bindSell(i, card);
  }
  // 4.
  playButtonSound();
  // 5.
  fillDealCosts();
  showStoreCoins(run.money, run.money);
  // 6: the preview starts off each time; its handler gives the buttons back.
  if (bussinessBtn->activeInHierarchy() && bussinessBtn->toggle()->value) {
    engine::setToggleValue(*bussinessBtn, false);
  }
}

void UIGameMain::bindSell(std::size_t row, std::int32_t cardID) {
  const MarketRow& sell = cardSellObjs[row];
  const std::int32_t count = pd().inv.getCount(cardID);
  sell.button->setActive(count >= 1);
  if (count >= 1) {
    const engine::BoundNode button = sell.button;
    button->button()->clicks.replace([this, cardID, button] { sellCard(cardID, button); });
  }
  sell.count->setText(held(count));
  showSellHeld(sell, count);
}

void UIGameMain::showSellHeld(const MarketRow& row, std::int32_t count) {
  row.row->setOpacity(count >= 1 ? 1.0f : kEmptyRowOpacity);
}

void UIGameMain::setSellCount(std::int32_t cardID) {
  if (!CardData::isSupply(cardID)) return;
  const std::size_t row = sellRowOf(cardID);
  if (row >= cardSellObjs.size()) return;
  const std::int32_t count = pd().inv.getCount(cardID);
  cardSellObjs[row].count->setText(held(count));
  showSellHeld(cardSellObjs[row], count);
}

void UIGameMain::fillDealCosts() {
  // What the castaway holds of each deal's two sides: the cards it asks
  // for under their chip, the supply it gives under its name.
  const PlayerData& run = pd();
  for (std::size_t i = 0; i < cardObjs.size(); ++i) {
    const MarketRow& row = cardObjs[i];
    if (!row.row->active()) continue;
    const std::optional<TradeSystem::Deal> deal = TradeSystem::parseDeal(row.row->name());
    if (!deal) continue;
    row.giveHeld->setText(tr("deal_held", {std::to_string(run.inv.getCount(deal->rank))}));
    const std::int32_t supply = i < dealSupplies_.size() ? dealSupplies_[i] : 0;
    row.count->setText(tr("deal_held", {std::to_string(run.inv.getCount(supply))}));
    const bool payable =
        dealRefusalNow(run, deal->rank, supply, deal->count) == MarketRefusal::none;
    row.button->setPicture(payable ? kTradeOn : kTradeOff);
  }
}

void UIGameMain::showStoreCoins(std::int32_t from, std::int32_t to) {
  gameTime().tweens().killAll(storeCoins->owner());
  storeCoins->setText(std::to_string(from));
  if (from == to) return;
  // The tween is the node's: it ends with it, and the handle is never
  // reached after.
  const engine::BoundNode coins = storeCoins;
  const FloatProperty figure{
      {}, [coins](float value) { coins->setText(std::to_string(std::lround(value))); }};
  gameTime().tweens().play(tweenFromTo(coins->owner(), figure, static_cast<float>(from),
                                       static_cast<float>(to), kCoinSeconds, Ease::outCubic));
}

void UIGameMain::onToggleValueChanged(bool value) {
  for (std::size_t row = 0; row < cardSellObjs.size(); ++row) {
    const MarketRow& sell = cardSellObjs[row];
    sell.tomorrow->setActive(value);
    if (value) {
      sell.button->setActive(false);
      // The preview sells nothing: every row is read whole, held or not.
      showSellHeld(sell, 1);
    } else {
      bindSell(row, static_cast<std::int32_t>(row) + CardData::FOOD);
    }
  }
}

void UIGameMain::tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t aNum) {
  playButtonSound();
  const Deal deal = castaway::takeDeal(pd(), aID, bID, aNum);
  Reporter::ofGame().traded(deal);
  if (!deal.traded) {
    playRefusalSound();
    if (deal.why == MarketRefusal::tooFew) {
      alert(tr("tip_notenough", {CardData::getInfo(aID, true)}));
    } else {
      alert(tr("tip_syserror"));
    }
    return;
  }
  updatePlayerState();
  showTip(tr("tip_trade", {CardData::getInfo(bID, true)}), kTipSeconds, true, bID);
  fillDealCosts();
  // The card just bought can be sold at once, also while the preview of
  // tomorrow's prices is on: a visible sell button always sells at today's.
  if (CardData::isSupply(bID) && sellRowOf(bID) < cardSellObjs.size()) {
    bindSell(sellRowOf(bID), bID);
  }
}

void UIGameMain::sellCard(std::int32_t cardID, const engine::BoundNode& button) {
  playButtonSound();
  const std::int32_t before = pd().money;
  const Sale sale = castaway::sellCard(pd(), cardID);
  Reporter::ofGame().sold(sale);
  if (!sale.sold) {
    playRefusalSound();
    alert(tr("tip_syserror"));
    return;
  }
  updatePlayerState();
  showTip(trPlural("soldout", sale.price,
                   {CardData::getInfo(cardID, true), std::to_string(sale.price)}),
          kTipSeconds, false);
  setSellCount(cardID);
  if (sale.held == 0) button->setActive(false);
  // A deal that gives the card sold says what is held of it now.
  fillDealCosts();
  showStoreCoins(before, pd().money);
}

void UIGameMain::reportTradeAchievement(int num) {
  Reporter::ofGame().tradesToday(num);
}

void UIGameMain::ADRefreshStore() {
  ADMgr& ads = ADMgr::instance();
  ads.showBonusVideo(ads.SID_RFS());
}

void UIGameMain::refreshStoreReward(Message& msg) {
  const std::string* scenario = std::any_cast<std::string>(&msg.data);
  const std::string& refresh = ADMgr::instance().SID_RFS();
  // An empty setting names no video: a reward without a scenario is not it.
  if (scenario == nullptr || refresh.empty() || *scenario != refresh) return;
  pd().tradeSys.refresh();
  refreshStore();
  showSellStore(storeObj);
  refreshBtn->setActive(false);
}

}  // namespace castaway
