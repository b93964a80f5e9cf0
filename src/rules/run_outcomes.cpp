/*
 * Wraps the run's rules with the bookkeeping due at a night, a trade morning, a death, a combo
 * result and a win. Each step works on the caller's run, writes records straight into the profile
 * through GData, and returns a plain struct of what happened. Only winRun calls delData itself;
 * after grantDeath that call is left to the caller.
 */
#include "rules/run_outcomes.h"

#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/fatesand_credit.h"
#include "rules/player_data.h"

namespace castaway {

NightOutcome passNight(PlayerData& run, Random& random) {
  NightOutcome night = run.night(random);
  night.fatesand = GData::FATESAND_PERDAY;
  creditRunFatesand(run, night.fatesand);
  return night;
}

void addTradeDayCards(Inv& inv) {
  // Ranks run from 0 to 4 here, so rank 3 gets 10 - 2 * 3 = 4 cards.
  for (std::int32_t rank = CardData::C; rank <= CardData::SR; ++rank) {
    inv.Add(rank, tradeDayCards(rank));
  }
}

TradeMorning tradeModeMorning(PlayerData& run) {
  TradeMorning morning;
  morning.money = run.money;
  if (run.isDie || GData::gameMode() != eGameMode::trade) return morning;
  // Comes before the day check, so the morning that ends the run hands out cards too.
  addTradeDayCards(run.inv);
  morning.cardsAdded = true;
  // A trade run ends on the morning of day 21; no later morning goes on.
  if (run.days <= GData::TRADE_MAXDAY) return morning;
  morning.over = true;
  if (run.money > GData::tradeModeMaxMoney()) {
    GData::tradeModeMaxMoney() = run.money;
    morning.newRecord = true;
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
  }
  return result;
}

Death grantDeath(PlayerData& run) {
  Death death;
  death.cause = run.dieReason;
  death.knownCause = run.deathCause();
  death.newPlayer = GData::newUser();
  // Read before delData, which raises this count.
  death.deadCount = GData::deadCount();
  death.maxDays = GData::maxDays();
  // Paid in the same write that closes the run for the balance: a file the
  // program left behind before the game over closed it is not played again.
  closeRunFatesand(kDeathFatesand);
  death.earned = run.tempFatesand() + kDeathFatesand;
  return death;
}

bool hasWon(const PlayerData& run) {
  return GData::gameMode() == eGameMode::normal &&
         run.inv.getCount(CardData::SSR) >= GData::WIN_COUNT;
}

SsrCheck checkAfterSsr(const PlayerData& run) {
  // Must come first: the SSR cards stay held after a win, so hasWon would report the victory
  // again.
  if (run.won) return SsrCheck::goesOn;
  if (hasWon(run)) return SsrCheck::victory;
  return run.isDie ? SsrCheck::death : SsrCheck::goesOn;
}

std::optional<Victory> winRun(PlayerData& run) {
  if (run.won) {
    log::warning("The run was won already; it is not won again");
    return std::nullopt;
  }
  run.won = true;
  Victory victory;
  victory.days = run.days;
  if (run.days < GData::minDaysBeat()) {
    GData::minDaysBeat() = run.days;
    victory.fewestDays = true;
  }
  GData::tagGameWin();
  victory.hardRun = GData::limitDay() == GData::MAXDAY_60;
  // Goes last, as it also raises deadCount and passes the days to updateMaxDay: a win counts there
  // like a death.
  run.delData();
  return victory;
}

}  // namespace castaway
