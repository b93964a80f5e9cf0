/*
 * Translates the results of the game's rules into calls on the achievement registry, its
 * leaderboards and the analytics sink. Each method takes one outcome, tests the flags that make it
 * count and passes its numbers on, keeping no tally of its own. Progress goes out either as an
 * absolute count or, for gear levels, as one more. Where several reports belong together, only the
 * last asks for the registry to be stored, so their order matters.
 */
#include "services/report/reporter.h"

#include <initializer_list>
#include <iterator>
#include <string>

#include "platform/context/game_context.h"
#include "platform/core/settings.h"
#include "platform/reporting/analytics_sink.h"
#include "profile/achievement_mgr.h"

namespace castaway {

namespace {

// Progress reports of one group, as absolute counts; only the last asks for
// the registry to be written, so a group is stored once.
void reportGroup(AchievementMgr& achievements, std::initializer_list<std::string_view> ids,
                 std::int32_t count) {
  // Counts the ids still to go: with five, --left gives 4, 3, 2, 1 and 0, so only the fifth report
  // passes true.
  std::size_t left = ids.size();
  for (const std::string_view id : ids) {
    achievements.reportProgess(id, count, false, --left == 0);
  }
}

}  // namespace

// The registry and settings are held by reference and must outlive the reporter. A null sink drops
// the analytics events and nothing else.
Reporter::Reporter(AchievementMgr& achievements, AnalyticsSink* analytics, const Settings& settings)
    : achievements_(achievements), analytics_(analytics), settings_(settings) {}

Reporter Reporter::ofGame() {
  GameContext& g = game();
  return Reporter(AchievementMgr::instance(), g.analytics(), g.settings());
}

// An empty result means the mode has no entry achievement, and entered() then reports nothing.
// With no default case, a compiler that checks enum switches can point out a kind that is not
// listed.
std::string_view Reporter::entryAchievement(RunKind kind) {
  switch (kind) {
    case RunKind::trade:
      return AchievementMgr::TRADE_MODE;
    case RunKind::combo100:
      return AchievementMgr::DRAW100_MODE;
    case RunKind::normal:
    case RunKind::hard:
    case RunKind::survive:
      break;
  }
  return {};
}

void Reporter::entered(RunKind kind) {
  const std::string_view achievement = entryAchievement(kind);
  if (!achievement.empty()) achievements_.unlockAchievement(achievement);
}

void Reporter::cared(const CareOutcome& outcome) {
  // A treatment that did not cure reports nothing, nor does any other action.
  if (outcome.action == Action::treat && outcome.done) {
    achievements_.unlockAchievement(AchievementMgr::HEAL_FEVER);
  }
}

// The count is the day's running total and is sent as it is: the third trade reports 3 to each
// goal, not one more. Adding a goal at the end means moving the final true to it, or the registry
// is stored too early.
void Reporter::tradesToday(std::int32_t count) {
  achievements_.unlockAchievement(AchievementMgr::TRADE_1);
  achievements_.reportProgess(AchievementMgr::TRADE_10, count, false, false);
  achievements_.reportProgess(AchievementMgr::TRADE_100, count, false, false);
  achievements_.reportProgess(AchievementMgr::TRADE_500, count, false, false);
  achievements_.reportProgess(AchievementMgr::TRADE_1000, count, false, true);
}

// A sale that did not go through reports nothing, not even the first-trade achievement; traded()
// treats deals alike.
void Reporter::sold(const Sale& sale) {
  if (sale.sold) tradesToday(sale.dailyTradeCount);
}

void Reporter::traded(const Deal& deal) {
  if (deal.traded) tradesToday(deal.dailyTradeCount);
}

void Reporter::night(const NightOutcome& night) {
  reportGroup(achievements_,
              {AchievementMgr::DAILY_DRAW_50, AchievementMgr::DAILY_DRAW_100,
               AchievementMgr::DAILY_DRAW_500, AchievementMgr::DAILY_DRAW_1000,
               AchievementMgr::DAILY_DRAW_2000},
              night.dailyDraws);
  // The draws above count even on a fatal night; the day reached counts only if the player lived.
  if (night.died) return;
  switch (night.mode) {
    case eGameMode::normal:
    case eGameMode::trade:
      // The day is absolute, so surviving to day 12 reports 12 to all five goals, whatever was
      // reported before.
      reportGroup(
          achievements_,
          {AchievementMgr::SURVIVAL_10, AchievementMgr::SURVIVAL_50, AchievementMgr::SURVIVAL_100,
           AchievementMgr::SURVIVAL_200, AchievementMgr::SURVIVAL_300},
          night.day);
      break;
    case eGameMode::survive:
      // Day 59 sends nothing; day 60 sends 60 and later days their own number.
      if (night.day >= 60) {
        achievements_.reportProgess(AchievementMgr::SURVIVAL_MODE_60, night.day, false, true);
      }
      break;
    // A combo run has no survival goal; its draws were already reported above.
    case eGameMode::combo100:
      break;
  }
}

void Reporter::score(const std::string& board, std::int64_t value) {
  achievements_.reportScore(board, value);
}

void Reporter::tradeMorning(const TradeMorning& morning) {
  // Both flags are needed: a record during a run that is still going is not sent.
  if (morning.over && morning.newRecord) score(settings_.leaderboardTrade, morning.money);
}

void Reporter::comboResult(const ComboResult& result) {
  if (result.newRecord) score(settings_.leaderboardCombo, result.ssrHeld);
}

// The cause is used directly as an index, 0 for the first entry and 4 for the last, so the order
// of the table is part of the rule.
std::string_view Reporter::deathAchievement(std::int32_t cause) {
  static constexpr std::string_view kAchievements[] = {
      AchievementMgr::DIE_TYPE1, AchievementMgr::DIE_TYPE2, AchievementMgr::DIE_TYPE3,
      AchievementMgr::DIE_TYPE4, AchievementMgr::DIE_TYPE5};
  // Negative causes and those past the table, such as 5, give an empty name, which death() skips.
  // The bound follows the table's size.
  if (cause < 0 || cause >= static_cast<std::int32_t>(std::size(kAchievements))) return {};
  return kAchievements[static_cast<std::size_t>(cause)];
}

void Reporter::death(const Death& death) {
  const std::string_view achievement = deathAchievement(death.cause);
  if (!achievement.empty()) achievements_.unlockAchievement(achievement);
  // Only the event depends on the player being new; the achievement above is unlocked for anyone.
  if (death.newPlayer && analytics_ != nullptr) {
    analytics_->event("playerNew", {{"dead", death.deadCount}, {"maxday", death.maxDays}});
  }
}

void Reporter::victory(const Victory& victory) {
  if (analytics_ != nullptr) analytics_->event("GameWin", {{"days", victory.days}});
  // Fewer days is the better result here, so the board is sent a score only when the victory set a
  // new minimum.
  if (victory.fewestDays) score(settings_.leaderboardMinDays, victory.days);
  achievements_.unlockAchievement(victory.hardRun ? AchievementMgr::HARD_CLEAR
                                                  : AchievementMgr::CLEAR);
}

void Reporter::gearLevelBought() {
  achievements_.unlockAchievement(AchievementMgr::LVUP_1);
  // The true in third place makes this an increase of 1 instead of an absolute count. Call this
  // exactly once per level bought, since a repeated call would count the level again.
  achievements_.reportProgess(AchievementMgr::LVUP_10, 1, true, false);
  achievements_.reportProgess(AchievementMgr::LVUP_20, 1, true, false);
  achievements_.reportProgess(AchievementMgr::LVUP_30, 1, true, false);
  achievements_.reportProgess(AchievementMgr::LVUP_40, 1, true, true);
}

void Reporter::returningPlayer(std::int32_t deadCount, std::int32_t maxDays) {
  if (analytics_ != nullptr) {
    analytics_->event("player", {{"dead", deadCount}, {"maxday", maxDays}});
  }
}

}  // namespace castaway
