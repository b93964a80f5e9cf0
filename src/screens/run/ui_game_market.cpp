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

constexpr std::string_view kCard = "card1";
constexpr std::string_view kCost = "card1/Text (1)";
constexpr std::string_view kTomorrow = "card1/tomorrow";
constexpr std::string_view kCount = "card1/count";
constexpr std::string_view kButton = "buyBtn2 (1)";
constexpr std::string_view kRefresh = "ADRefresh";
constexpr std::string_view kGiveHeld = "giveHeld";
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
  return static_cast<std::size_t>(card - CardData::FOOD);
}

}  // namespace

void UIGameMain::bindMarket(engine::LayoutBinder& binder) {
  using engine::Need;
  binder.bind(storeObj, "storeObj");
  binder.node("storeObj/frame/" + std::string(kRefresh), Need::button);
  binder.bind(bussinessBtn, "bussinessBtn", Need::toggle);
  binder.bind(storeCoins, "storeObj/frame/coins/coinsTxt", Need::text);
  const auto rows = [&](std::string_view group, std::string_view stem, std::size_t count) {
    std::vector<engine::NodeId> ids;
    for (std::size_t i = 1; i <= count; ++i) {
      const std::string row =
          "storeObj/frame/" + std::string(group) + "/" + std::string(stem) + std::to_string(i);
      ids.push_back(binder.node(row));
      binder.node(row + "/" + std::string(kCard), Need::text);
      binder.node(row + "/" + std::string(kCost), Need::text);
      binder.node(row + "/" + std::string(kTomorrow), Need::text);
      binder.node(row + "/" + std::string(kCount), Need::text);
      binder.node(row + "/" + std::string(kButton), Need::button);
    }
    return ids;
  };
  cardObjs = rows("dealRows", "deal", kDealRows);
  for (std::size_t i = 1; i <= kDealRows; ++i) {
    binder.node("storeObj/frame/dealRows/deal" + std::to_string(i) + "/" + std::string(kGiveHeld),
                Need::text);
  }
  cardSellObjs = rows("sellRows", "sell", kSellRows);
  binder.handler("showSellStore",
                 [this](const engine::HandlerCall& call) { showSellStore(call.argument); });
  binder.handler("onToggleValueChanged",
                 [this](const engine::HandlerCall& call) { onToggleValueChanged(call.value); });
  binder.handler("ADRefreshStore", [this] { ADRefreshStore(); });
}

engine::Node* UIGameMain::rowChild(engine::NodeId row, std::string_view path) const {
  const engine::Node* n = node(row);
  return n != nullptr ? n->find(path) : nullptr;
}

bool UIGameMain::storeShown() const {
  const engine::Node* store = node(storeObj);
  return store != nullptr && store->activeInHierarchy();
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
    const engine::NodeId row = cardObjs[i++];
    setShown(row, true);
    if (engine::Node* card = rowChild(row, kCard)) card->setText(gold(supply));
    // The row's name records its cost: "rank_count".
    if (engine::Node* n = node(row)) {
      n->setName(std::to_string(deal->rank) + "_" + std::to_string(deal->count));
    }
    if (engine::Node* cost = rowChild(row, kCost)) {
      cost->setText(dealCost(deal->rank, deal->count));
    }
    dealSupplies_[i - 1] = supply;
    if (engine::Node* button = rowChild(row, kButton); button != nullptr && button->button()) {
      const std::int32_t rank = deal->rank;
      const std::int32_t count = deal->count;
      const std::int32_t offered = supply;
      button->button()->clicks.replace(
          [this, rank, offered, count] { tradeCard(rank, offered, count); });
    }
  }
  // Rows without a deal today (a market at construction values has none).
  for (; i < cardObjs.size(); ++i) setShown(cardObjs[i], false);
  fillDealCosts();
  if (engine::Node* store = node(storeObj)) {
    if (engine::Node* refresh = store->find("frame/" + std::string(kRefresh))) {
      refresh->setActive(videoRefreshOffered(run.days));
    }
  }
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
    const engine::NodeId row = cardSellObjs[i];
    if (engine::Node* name = rowChild(row, kCard)) name->setText(gold(card));
    if (engine::Node* cost = rowChild(row, kCost))
      cost->setText(tr("price") + std::to_string(price));
    if (engine::Node* next = rowChild(row, kTomorrow)) {
      const std::int32_t* later = tomorrow.find(card);
      next->setText(tr("tomorrow_price") + std::to_string(later != nullptr ? *later : 0));
      next->setActive(false);
    }
    bindSell(i, card);
  }
  // 4.
  playButtonSound();
  // 5.
  fillDealCosts();
  showStoreCoins(run.money, run.money);
  // 6: the preview starts off each time; its handler gives the buttons back.
  if (engine::Node* toggle = node(bussinessBtn); toggle != nullptr && toggle->activeInHierarchy() &&
                                                 toggle->toggle() != nullptr &&
                                                 toggle->toggle()->value) {
    engine::setToggleValue(*toggle, false);
  }
}

void UIGameMain::bindSell(std::size_t row, std::int32_t cardID) {
  const engine::NodeId rowId = cardSellObjs[row];
  const std::int32_t count = pd().inv.getCount(cardID);
  engine::Node* button = rowChild(rowId, kButton);
  if (button != nullptr && button->button() != nullptr) {
    button->setActive(count >= 1);
    const engine::NodeId id = button->id();
    if (count >= 1) button->button()->clicks.replace([this, cardID, id] { sellCard(cardID, id); });
  }
  if (engine::Node* label = rowChild(rowId, kCount)) label->setText(held(count));
  showSellHeld(rowId, count);
}

void UIGameMain::showSellHeld(engine::NodeId row, std::int32_t count) {
  if (engine::Node* n = node(row)) n->setOpacity(count >= 1 ? 1.0f : kEmptyRowOpacity);
}

void UIGameMain::setSellCount(std::int32_t cardID) {
  if (!CardData::isSupply(cardID)) return;
  const std::size_t row = sellRowOf(cardID);
  if (row >= cardSellObjs.size()) return;
  const std::int32_t count = pd().inv.getCount(cardID);
  if (engine::Node* label = rowChild(cardSellObjs[row], kCount)) label->setText(held(count));
  showSellHeld(cardSellObjs[row], count);
}

void UIGameMain::fillDealCosts() {
  // What the castaway holds of each deal's two sides: the cards it asks
  // for under their chip, the supply it gives under its name.
  const PlayerData& run = pd();
  for (std::size_t i = 0; i < cardObjs.size(); ++i) {
    const engine::NodeId row = cardObjs[i];
    const engine::Node* n = node(row);
    if (n == nullptr || !n->active()) continue;
    const std::optional<TradeSystem::Deal> deal = TradeSystem::parseDeal(n->name());
    if (!deal) continue;
    if (engine::Node* given = rowChild(row, kGiveHeld)) {
      given->setText(tr("deal_held", {std::to_string(run.inv.getCount(deal->rank))}));
    }
    const std::int32_t supply = i < dealSupplies_.size() ? dealSupplies_[i] : 0;
    if (engine::Node* got = rowChild(row, kCount)) {
      got->setText(tr("deal_held", {std::to_string(run.inv.getCount(supply))}));
    }
    if (engine::Node* button = rowChild(row, kButton)) {
      const bool payable =
          dealRefusalNow(run, deal->rank, supply, deal->count) == MarketRefusal::none;
      button->setPicture(payable ? kTradeOn : kTradeOff);
    }
  }
}

void UIGameMain::showStoreCoins(std::int32_t from, std::int32_t to) {
  engine::Node* coins = node(storeCoins);
  if (coins == nullptr) return;
  gameTime().tweens().killAll(coins->owner());
  coins->setText(std::to_string(from));
  if (from == to) return;
  engine::Scene& shown = scene();
  const engine::NodeId id = storeCoins;
  const FloatProperty figure{{}, [&shown, id](float value) {
                               if (engine::Node* n = shown.find(id)) {
                                 n->setText(std::to_string(std::lround(value)));
                               }
                             }};
  gameTime().tweens().play(tweenFromTo(coins->owner(), figure, static_cast<float>(from),
                                       static_cast<float>(to), kCoinSeconds, Ease::outCubic));
}

void UIGameMain::onToggleValueChanged(bool value) {
  for (std::size_t row = 0; row < cardSellObjs.size(); ++row) {
    const engine::NodeId rowId = cardSellObjs[row];
    if (value) {
      if (engine::Node* button = rowChild(rowId, kButton)) button->setActive(false);
      if (engine::Node* next = rowChild(rowId, kTomorrow)) next->setActive(true);
      // The preview sells nothing: every row is read whole, held or not.
      showSellHeld(rowId, 1);
    } else {
      if (engine::Node* next = rowChild(rowId, kTomorrow)) next->setActive(false);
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
  showTip(tr("tip_trade", {CardData::getInfo(bID, true)}), kTipSeconds, true);
  fillDealCosts();
  // The card just bought can be sold at once, also while the preview of
  // tomorrow's prices is on: a visible sell button always sells at today's.
  if (CardData::isSupply(bID) && sellRowOf(bID) < cardSellObjs.size()) {
    bindSell(sellRowOf(bID), bID);
  }
}

void UIGameMain::sellCard(std::int32_t cardID, engine::NodeId button) {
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
  showTip(tr("soldout", {CardData::getInfo(cardID, true), std::to_string(sale.price)}), kTipSeconds,
          false);
  setSellCount(cardID);
  if (sale.held == 0) setShown(button, false);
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
  if (engine::Node* store = node(storeObj)) {
    if (engine::Node* refresh = store->find("frame/" + std::string(kRefresh))) {
      refresh->setActive(false);
    }
  }
}

}  // namespace castaway
