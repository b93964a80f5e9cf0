#include "app/sim/lib/run_loop.h"

#include "platform/context/game_context.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules/trade_system.h"

namespace castaway::sim {

namespace {

// A strategy that keeps asking for steps the game accepts cannot hold a day
// forever: every step uses up a card or money, but a faulty new strategy
// should end its phase rather than hang the tool.
constexpr int kMaxStepsPerPhase = 100'000;
// The rules end every run that is not survive by day 366 at the latest; a
// run past this many nights means a rule change the simulator must not hang on.
constexpr int kMaxNights = 1'001'000;

// The trade run's daily rank cards: C 10, B 8, A 6, R 4, SR 2.
constexpr int tradeDailyRankCards(int rank) {
  return 10 - 2 * rank;
}
// The stock a trade run starts with: ten of every card but the SSR.
constexpr int kTradeStartStock = 10;

// The run's enumerations as the strategy's.
Sickness sicknessOf(PlayerData::eDisease d) {
  return static_cast<Sickness>(static_cast<int>(d));
}
Mood moodOf(PlayerData::eMindState m) {
  return static_cast<Mood>(static_cast<int>(m));
}

eGameMode gameModeOf(SimMode mode) {
  switch (mode) {
    case SimMode::trade:
      return eGameMode::trade;
    case SimMode::survive:
      return eGameMode::survive;
    case SimMode::combo100:
      return eGameMode::combo100;
    case SimMode::normal:
    case SimMode::hard:
      break;
  }
  return eGameMode::normal;
}

// The trade achievements after every deal and sale, as the market dialog
// reports them.
void reportTradeAchievement(int num) {
  AchievementMgr& a = AchievementMgr::instance();
  a.unlockAchievement(AchievementMgr::TRADE_1);
  a.reportProgess(AchievementMgr::TRADE_10, num, false, false);
  a.reportProgess(AchievementMgr::TRADE_100, num, false, false);
  a.reportProgess(AchievementMgr::TRADE_500, num, false, false);
  a.reportProgess(AchievementMgr::TRADE_1000, num, false, true);
}

}  // namespace

RunPlayer::RunPlayer(const RunSetup& setup, const Strategy& strategy)
    : setup_(setup), strategy_(strategy) {
  // The buttons each mode offers on the game screen.
  switch (setup_.mode) {
    case SimMode::trade:
      canCare_ = false;
      canDraw_ = false;
      break;
    case SimMode::combo100:
      canCare_ = false;
      canTrade_ = false;
      forcedDraws_ = true;
      break;
    case SimMode::normal:
    case SimMode::hard:
    case SimMode::survive:
      break;
  }
  asksStrategy_ = canCare_ || canTrade_ || !forcedDraws_;
  applyGearLevels(setup_.gear);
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
  for (int id = card::FIRST_SUPPLY; id < card::FIRST_SUPPLY + card::SUPPLY_COUNT; ++id) {
    const auto index = static_cast<std::size_t>(id - card::FIRST_SUPPLY);
    s.price[index] = run.tradeSys.todayPriceDc.contains(id) ? run.tradeSys.getPrice(id) : 0;
    const std::int32_t* base = CardData::basePriceDc.find(id);
    s.basePrice[index] = base != nullptr ? *base : 0;
  }
}

void RunPlayer::begin(std::uint64_t seed) {
  game().random().reseed(seed);
  // The mode entry of the title screen.
  GData::gameMode() = gameModeOf(setup_.mode);
  GData::isHardMode() = setup_.mode == SimMode::hard;
  GData::limitDay() = setup_.mode == SimMode::hard ? GData::MAXDAY_60 : GData::MAXDAY;
  PlayerData& run = PlayerData::createNewPlayer();
  run.createInit();
  if (setup_.mode == SimMode::trade) {
    for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
      if (id != CardData::SSR) run.inv.Add(id, kTradeStartStock);
    }
    AchievementMgr::instance().unlockAchievement(AchievementMgr::TRADE_MODE);
  } else if (setup_.mode == SimMode::combo100) {
    AchievementMgr::instance().unlockAchievement(AchievementMgr::DRAW100_MODE);
  }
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
  // The card the step uses up.
  std::int32_t used = 0;
  switch (care) {
    case Care::eat:
      if (!run.eatFood()) return false;
      used = CardData::FOOD;
      break;
    case Care::drink:
      if (!run.drinkWater()) return false;
      used = CardData::WATER;
      break;
    case Care::calm:
      if (!run.calmDown()) return false;
      used = CardData::M_MIND;
      break;
    case Care::treat:
      used = run.treatment();
      if (used <= 0) return false;
      AchievementMgr::instance().unlockAchievement(AchievementMgr::HEAL_FEVER);
      break;
    case Care::none:
      return false;
  }
  readNeeds(run, situation_);
  readCount(run, situation_, used);
  return true;
}

bool RunPlayer::act(PlayerData& run, const MarketMove& move) {
  switch (move.kind) {
    case MarketMove::Kind::trade: {
      if (move.index < 0 || move.index >= situation_.offerCount) return false;
      const Offer& o = situation_.offers[static_cast<std::size_t>(move.index)];
      if (!run.tradeCard(o.rank, o.supply, o.count)) return false;
      reportTradeAchievement(run.dailyTradeCount);
      readCount(run, situation_, o.rank);
      readCount(run, situation_, o.supply);
      return true;
    }
    case MarketMove::Kind::sell: {
      // The sale row: one card for today's price.
      if (!CardData::isSupply(move.card)) return false;
      const std::int32_t price = run.tradeSys.getPrice(move.card);
      if (!run.inv.consume(move.card, 1)) return false;
      run.money += price;
      ++run.dailyTradeCount;
      reportTradeAchievement(run.dailyTradeCount);
      readNeeds(run, situation_);
      readCount(run, situation_, move.card);
      return true;
    }
    case MarketMove::Kind::none:
      break;
  }
  return false;
}

void RunPlayer::carePhase(PlayerData& run) {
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

bool RunPlayer::wonByDraw(PlayerData& run) const {
  return (setup_.mode == SimMode::normal || setup_.mode == SimMode::hard) &&
         run.inv.getCount(CardData::SSR) >= GData::WIN_COUNT;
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
  if (run.days < GData::minDaysBeat()) {
    GData::minDaysBeat() = run.days;
    AchievementMgr::instance().reportScore(game().settings().leaderboardMinDays, run.days);
  }
  GData::tagGameWin();
  AchievementMgr::instance().unlockAchievement(
      GData::limitDay() == GData::MAXDAY_60 ? AchievementMgr::HARD_CLEAR : AchievementMgr::CLEAR);
  run.delData();
  fill(run, result);
}

void RunPlayer::finishDeath(PlayerData& run, RunResult& result) {
  static constexpr std::string_view kDeathAchievements[kCauseCount] = {
      AchievementMgr::DIE_TYPE1, AchievementMgr::DIE_TYPE2, AchievementMgr::DIE_TYPE3,
      AchievementMgr::DIE_TYPE4, AchievementMgr::DIE_TYPE5};
  result.end = RunEnd::death;
  result.cause = run.dieReason;
  // The game-over screen: a fatesand for the death and the cause's achievement.
  GData::addMoney(1.0f);
  if (run.dieReason >= 0 && run.dieReason < kCauseCount) {
    AchievementMgr::instance().unlockAchievement(
        kDeathAchievements[static_cast<std::size_t>(run.dieReason)]);
  }
  run.delData();
  fill(run, result);
  result.fatesand += 1.0f;
}

void RunPlayer::finishTrade(PlayerData& run, RunResult& result) {
  result.end = RunEnd::tradeOver;
  if (run.money > GData::tradeModeMaxMoney()) {
    GData::tradeModeMaxMoney() = run.money;
    AchievementMgr::instance().reportScore(game().settings().leaderboardTrade, run.money);
  }
  fill(run, result);
}

void RunPlayer::finishCombo(PlayerData& run, RunResult& result) {
  result.end = RunEnd::comboOver;
  const int held = run.inv.getCount(CardData::SSR);
  if (held > GData::combo100ModeMaxCount()) {
    GData::combo100ModeMaxCount() = held;
    AchievementMgr::instance().reportScore(game().settings().leaderboardCombo, held);
  }
  fill(run, result);
}

RunResult RunPlayer::playToEnd() {
  PlayerData& run = PlayerData::instance();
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
      const std::int32_t id = run.drawCard();
      // Money, mind and mood move even when the card is lost.
      if (asksStrategy_) {
        readNeeds(run, situation_);
        readCount(run, situation_, id == -2 ? CardData::SSR : id);
      }
      if (id == -1) {
        if (setup_.mode == SimMode::combo100) {
          finishCombo(run, result);
          result.daysPlayed = nights + 1;
          return result;
        }
        break;  // no money left
      }
      if (id == CardData::SSR || id == -2) {
        ++ssrDrawn_;
        if (wonByDraw(run)) {
          finishVictory(run, result);
          result.daysPlayed = nights + 1;
          return result;
        }
        if (id == -2) {
          finishDeath(run, result);
          result.daysPlayed = nights + 1;
          return result;
        }
      }
      carePhase(run);
    }

    // Evening: the day's cards to market, a last look at the needs, the night.
    marketPhase(run);
    carePhase(run);
    run.turnEnd();
    ++nights;
    run.tempFatesand() += GData::FATESAND_PERDAY;
    GData::addMoney(GData::FATESAND_PERDAY);
    run.save();
    if (run.isDie) {
      finishDeath(run, result);
      result.daysPlayed = nights;
      return result;
    }
    if (setup_.mode == SimMode::trade) {
      for (std::int32_t rank = CardData::C; rank <= CardData::SR; ++rank) {
        run.inv.Add(rank, tradeDailyRankCards(rank));
      }
      if (run.days == GData::TRADE_MAXDAY + 1) {
        finishTrade(run, result);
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
