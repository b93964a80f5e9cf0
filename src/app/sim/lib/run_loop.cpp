#include "app/sim/lib/run_loop.h"

#include "platform/context/game_context.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/first_aid_kit.h"
#include "rules/market_flows.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "rules/resurrection.h"
#include "rules/run_outcomes.h"
#include "rules/trade_system.h"
#include "services/ads/ad_mgr.h"
#include "services/report/reporter.h"

namespace castaway::sim {

namespace {

// A strategy that keeps asking for steps the game accepts cannot hold a day
// forever: every step uses up a card or money, but a faulty new strategy
// should end its phase rather than hang the tool.
constexpr int kMaxStepsPerPhase = 100'000;
// The rules end every run that is not survive by day 366 at the latest; a
// run past this many nights means a rule change the simulator must not hang on.
constexpr int kMaxNights = 1'001'000;

// The situation holds the supply cards by id − 6, the order the market
// walks them in.
static_assert([] {
  for (std::size_t i = 0; i < CardData::basePriceDc.size(); ++i) {
    if (CardData::basePriceDc.items[i].first != card::FIRST_SUPPLY + static_cast<int>(i)) {
      return false;
    }
  }
  return CardData::basePriceDc.size() == card::SUPPLY_COUNT;
}());

// The run's enumerations as the strategy's.
Sickness sicknessOf(PlayerData::eDisease d) {
  return static_cast<Sickness>(static_cast<int>(d));
}
Mood moodOf(PlayerData::eMindState m) {
  return static_cast<Mood>(static_cast<int>(m));
}

// The title's entry for each way the simulator plays.
RunKind runKindOf(SimMode mode) {
  switch (mode) {
    case SimMode::hard:
      return RunKind::hard;
    case SimMode::trade:
      return RunKind::trade;
    case SimMode::survive:
      return RunKind::survive;
    case SimMode::combo100:
      return RunKind::combo100;
    case SimMode::normal:
      break;
  }
  return RunKind::normal;
}

}  // namespace

RunPlayer::RunPlayer(const RunSetup& setup, const Strategy& strategy, const RunExtras& extras)
    : setup_(setup), strategy_(strategy), extras_(extras) {
  // The buttons the mode's entry offers on the game screen. With nothing
  // but the draw (no next day either), drawing is the only way on.
  const ActionSet& actions = modeEntry(runKindOf(setup_.mode)).actions;
  canCare_ = actions.anyCare();
  canTrade_ = actions.market;
  canDraw_ = actions.draw;
  forcedDraws_ = actions.draw && !actions.anyCare() && !actions.market && !actions.nextDay;
  asksStrategy_ = canCare_ || canTrade_ || !forcedDraws_;
  if (!setup_.profileGear) applyGearLevels(setup_.gear);
  situation_.mode = setup_.mode;
}

void RunPlayer::readSituation(const PlayerData& run, Situation& s) {
  readNeeds(run, s);
  s.held.fill(0);
  for (const CardData& entry : run.inv.inv) {
    if (CardData::isCard(entry.id)) s.held[static_cast<std::size_t>(entry.id)] = entry.count;
  }
}

void RunPlayer::readNeeds(const PlayerData& run, Situation& s) {
  s.day = run.days;
  s.money = run.money;
  s.hp = run.hp;
  s.water = run.water;
  s.mind = run.mind;
  s.sickness = sicknessOf(run.disease);
  s.mood = moodOf(run.mindState);
}

void RunPlayer::readCount(const PlayerData& run, Situation& s, int id) {
  if (CardData::isCard(id)) s.held[static_cast<std::size_t>(id)] = run.inv.getCount(id);
}

void RunPlayer::readMarket(const PlayerData& run, Situation& s) {
  s.offerCount = 0;
  for (const auto& [supply, text] : run.tradeSys.todayDealCardDc) {
    if (s.offerCount >= static_cast<int>(s.offers.size())) break;
    const std::optional<TradeSystem::Deal> deal = TradeSystem::parseDeal(text);
    if (!deal) continue;
    s.offers[static_cast<std::size_t>(s.offerCount++)] = Offer{supply, deal->rank, deal->count};
  }
  // The market walks the supply cards in id order, as the situation holds them.
  s.price = run.tradeSys.todayPrices();
  std::size_t index = 0;
  for (const auto& [id, base] : CardData::basePriceDc) s.basePrice[index++] = base;
}

void RunPlayer::begin(std::uint64_t seed) {
  game().random().reseed(seed);
  // The mode entry of the title screen, without its fee: the game screen
  // shows the new run, then the entry's achievement is unlocked.
  const RunKind kind = runKindOf(setup_.mode);
  startNewRun(kind);
  if (extras_.reporter != nullptr) extras_.reporter->entered(kind);
  switch (setup_.mode) {
    case SimMode::normal:
    case SimMode::hard:
      situation_.lastDay = GData::limitDay();
      break;
    case SimMode::trade:
      situation_.lastDay = GData::TRADE_MAXDAY;
      break;
    case SimMode::survive:
      situation_.lastDay = setup_.maxDays;
      break;
    case SimMode::combo100:
      situation_.lastDay = 1;
      break;
  }
  ssrDrawn_ = 0;
}

bool RunPlayer::act(PlayerData& run, Care care) {
  Random& random = game().random();
  CareOutcome outcome;
  switch (care) {
    case Care::eat:
      outcome = run.eat(random);
      break;
    case Care::drink:
      outcome = run.drink(random);
      break;
    case Care::calm:
      outcome = run.calm(random);
      break;
    case Care::treat:
      outcome = run.treat();
      break;
    case Care::none:
      return false;
  }
  if (!outcome.done) return false;
  if (extras_.reporter != nullptr) extras_.reporter->cared(outcome);
  readNeeds(run, situation_);
  readCount(run, situation_, outcome.card);
  return true;
}

bool RunPlayer::act(PlayerData& run, const MarketMove& move) {
  switch (move.kind) {
    case MarketMove::Kind::trade: {
      if (move.index < 0 || move.index >= situation_.offerCount) return false;
      const Offer& o = situation_.offers[static_cast<std::size_t>(move.index)];
      const Deal deal = takeDeal(run, o.rank, o.supply, o.count);
      if (extras_.reporter != nullptr) extras_.reporter->traded(deal);
      if (!deal.traded) return false;
      situation_.held[static_cast<std::size_t>(deal.rank)] = deal.rankHeld;
      situation_.held[static_cast<std::size_t>(deal.supply)] = deal.supplyHeld;
      return true;
    }
    case MarketMove::Kind::sell: {
      // The sale row: one card for today's price.
      const Sale sale = sellCard(run, move.card);
      if (extras_.reporter != nullptr) extras_.reporter->sold(sale);
      if (!sale.sold) return false;
      readNeeds(run, situation_);
      situation_.held[static_cast<std::size_t>(sale.card)] = sale.held;
      return true;
    }
    case MarketMove::Kind::none:
      break;
  }
  return false;
}

inline void RunPlayer::carePhase(PlayerData& run) {
  if (!canCare_) return;
  for (int step = 0; step < kMaxStepsPerPhase; ++step) {
    const Care care = strategy_.care(situation_);
    if (care == Care::none || !act(run, care)) return;
  }
}

void RunPlayer::marketPhase(PlayerData& run) {
  if (!canTrade_) return;
  for (int step = 0; step < kMaxStepsPerPhase; ++step) {
    const MarketMove move = strategy_.market(situation_);
    if (move.kind == MarketMove::Kind::none || !act(run, move)) return;
  }
}

void RunPlayer::fill(const PlayerData& run, RunResult& result) const {
  result.day = run.days;
  result.ssrDrawn = ssrDrawn_;
  result.draws = run.drawCount;
  result.finalMoney = run.money;
  result.ssrHeld = run.inv.getCount(CardData::SSR);
  result.fatesand = run.tempFatesand();
}

void RunPlayer::finishVictory(PlayerData& run, RunResult& result) {
  result.end = RunEnd::victory;
  const std::optional<Victory> victory = winRun(run);
  if (victory && extras_.reporter != nullptr) extras_.reporter->victory(*victory);
  fill(run, result);
}

bool RunPlayer::finishDeath(PlayerData& run, RunResult& result) {
  result.end = RunEnd::death;
  result.cause = run.dieReason;
  // The game-over screen: the death's fatesand and achievement, then the
  // run is closed; the player may buy it back there.
  const Death death = grantDeath(run);
  if (extras_.reporter != nullptr) extras_.reporter->death(death);
  run.delData();
  if (extras_.resurrect == Resurrect::whenAffordable && resurrect(run).revived) {
    ++result.resurrections;
    result.cause = -1;  // the run goes on; its end is still to come
    return true;
  }
  fill(run, result);
  result.fatesand = death.earned;
  return false;
}

void RunPlayer::offerFirstAidKit(PlayerData& run, RunResult& result) {
  // The game screen offers the kit after the night; the player watches its
  // video at once, and the video's reward brings the kit.
  if (extras_.firstAidVideo == nullptr || !firstAidKitDue(run)) return;
  if (!extras_.firstAidVideo->watch(ADMgr::instance().SID_FAK())) return;
  grantFirstAidKit(run);
  ++result.firstAidKits;
}

void RunPlayer::finishCombo(PlayerData& run, RunResult& result) {
  result.end = RunEnd::comboOver;
  const ComboResult combo = comboResult(run);
  if (extras_.reporter != nullptr) extras_.reporter->comboResult(combo);
  fill(run, result);
}

RunResult RunPlayer::playToEnd() {
  PlayerData& run = PlayerData::instance();
  Random& random = game().random();
  RunResult result;
  int nights = 0;
  while (true) {
    // Morning: the night, the mode's bookkeeping or the test's staging
    // may have changed anything. (The situation is only for the strategy.)
    if (asksStrategy_) {
      readSituation(run, situation_);
      readMarket(run, situation_);
    }
    carePhase(run);
    marketPhase(run);
    carePhase(run);

    // Drawing.
    while (canDraw_) {
      if (!forcedDraws_ && !strategy_.draw(situation_)) break;
      const DrawOutcome draw = run.draw(random);
      // Money, mind and mood move even when the card is lost; nothing else
      // of the needs does.
      if (asksStrategy_) {
        situation_.money = run.money;
        situation_.mind = run.mind;
        situation_.mood = moodOf(run.mindState);
        readCount(run, situation_, draw.card);
      }
      if (draw.kind == DrawKind::comboOver) {
        finishCombo(run, result);
        result.daysPlayed = nights + 1;
        return result;
      }
      if (draw.card == -1) break;  // no money left
      if (draw.ssr()) {
        ++ssrDrawn_;
        // The screen's check after an SSR, made at once.
        switch (checkAfterSsr(run)) {
          case SsrCheck::victory:
            finishVictory(run, result);
            result.daysPlayed = nights + 1;
            return result;
          case SsrCheck::death:
            if (finishDeath(run, result)) {
              // Back on the game screen, the same day, with full needs.
              if (asksStrategy_) readNeeds(run, situation_);
              continue;
            }
            result.daysPlayed = nights + 1;
            return result;
          case SsrCheck::goesOn:
            break;
        }
      }
      carePhase(run);
    }

    // Evening: the day's cards to market, a last look at the needs, the night.
    marketPhase(run);
    carePhase(run);
    const NightOutcome night = passNight(run, random);
    if (extras_.reporter != nullptr) extras_.reporter->night(night);
    ++nights;
    if (run.isDie) {
      if (!finishDeath(run, result)) {
        result.daysPlayed = nights;
        return result;
      }
    } else {
      offerFirstAidKit(run, result);
      const TradeMorning morning = tradeModeMorning(run);
      if (extras_.reporter != nullptr) extras_.reporter->tradeMorning(morning);
      if (morning.over) {
        result.end = RunEnd::tradeOver;
        fill(run, result);
        result.daysPlayed = nights;
        return result;
      }
    }
    if ((setup_.mode == SimMode::survive && run.days > setup_.maxDays) || nights >= kMaxNights) {
      result.end = RunEnd::capped;
      fill(run, result);
      result.daysPlayed = nights;
      return result;
    }
  }
}

}  // namespace castaway::sim
