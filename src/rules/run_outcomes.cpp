#include "rules/run_outcomes.h"

#include <iterator>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/reporting/analytics_sink.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"

namespace castaway {

Night passNight(PlayerData& run) {
  Night night;
  night.bonusMoney = run.turnEnd();
  night.died = run.isDie;
  GData::addMoney(GData::FATESAND_PERDAY);
  run.tempFatesand() += GData::FATESAND_PERDAY;
  return night;
}

void addTradeDayCards(Inv& inv) {
  for (std::int32_t rank = CardData::C; rank <= CardData::SR; ++rank) {
    inv.Add(rank, tradeDayCards(rank));
  }
}

TradeMorning tradeModeMorning(PlayerData& run) {
  TradeMorning morning;
  morning.money = run.money;
  if (run.isDie || GData::gameMode() != eGameMode::trade) return morning;
  addTradeDayCards(run.inv);
  morning.cardsAdded = true;
  // A trade run ends on the morning of day 21; no later morning goes on.
  if (run.days <= GData::TRADE_MAXDAY) return morning;
  morning.over = true;
  if (run.money > GData::tradeModeMaxMoney()) {
    GData::tradeModeMaxMoney() = run.money;
    morning.newRecord = true;
    AchievementMgr::instance().reportScore(game().settings().leaderboardTrade, run.money);
  }
  return morning;
}

ComboResult comboResult(PlayerData& run) {
  ComboResult result;
  result.ssrHeld = run.inv.getCount(CardData::SSR);
  result.money = run.money;
  if (result.ssrHeld > GData::combo100ModeMaxCount()) {
    GData::combo100ModeMaxCount() = result.ssrHeld;
    result.newRecord = true;
    AchievementMgr::instance().reportScore(game().settings().leaderboardCombo, result.ssrHeld);
  }
  return result;
}

std::string_view deathAchievement(std::int32_t cause) {
  static constexpr std::string_view kAchievements[] = {
      AchievementMgr::DIE_TYPE1, AchievementMgr::DIE_TYPE2, AchievementMgr::DIE_TYPE3,
      AchievementMgr::DIE_TYPE4, AchievementMgr::DIE_TYPE5};
  if (cause < 0 || cause >= static_cast<std::int32_t>(std::size(kAchievements))) return {};
  return kAchievements[static_cast<std::size_t>(cause)];
}

Death grantDeath(PlayerData& run) {
  Death death;
  death.cause = run.dieReason;
  GData::addMoney(kDeathFatesand);
  death.earned = run.tempFatesand() + kDeathFatesand;
  const std::string_view achievement = deathAchievement(run.dieReason);
  death.knownCause = !achievement.empty();
  if (death.knownCause) AchievementMgr::instance().unlockAchievement(achievement);
  if (GData::newUser()) {
    if (AnalyticsSink* analytics = game().analytics()) {
      analytics->event("playerNew", {{"dead", GData::deadCount()}, {"maxday", GData::maxDays()}});
    }
  }
  return death;
}

bool hasWon(const PlayerData& run) {
  return GData::gameMode() == eGameMode::normal &&
         run.inv.getCount(CardData::SSR) >= GData::WIN_COUNT;
}

SsrCheck checkAfterSsr(const PlayerData& run) {
  if (run.won) return SsrCheck::goesOn;
  if (hasWon(run)) return SsrCheck::victory;
  return run.isDie ? SsrCheck::death : SsrCheck::goesOn;
}

std::optional<Victory> winRun(PlayerData& run, const std::function<void()>& showEnding) {
  if (run.won) {
    log::warning("The run was won already; it is not won again");
    return std::nullopt;
  }
  run.won = true;
  Victory victory;
  victory.days = run.days;
  if (AnalyticsSink* analytics = game().analytics()) {
    analytics->event("GameWin", {{"days", run.days}});
  }
  if (showEnding) showEnding();
  if (run.days < GData::minDaysBeat()) {
    GData::minDaysBeat() = run.days;
    victory.fewestDays = true;
    AchievementMgr::instance().reportScore(game().settings().leaderboardMinDays, run.days);
  }
  GData::tagGameWin();
  victory.achievement =
      GData::limitDay() == GData::MAXDAY_60 ? AchievementMgr::HARD_CLEAR : AchievementMgr::CLEAR;
  AchievementMgr::instance().unlockAchievement(victory.achievement);
  run.delData();
  return victory;
}

}  // namespace castaway
