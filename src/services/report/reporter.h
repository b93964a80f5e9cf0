#pragma once

#include <cstdint>
#include <string_view>

#include "rules/care_outcome.h"
#include "rules/market_flows.h"
#include "rules/mode_entry.h"
#include "rules/night_outcome.h"
#include "rules/run_outcomes.h"

namespace castaway {

class AchievementMgr;
class AnalyticsSink;
struct Settings;

// Turns what the rule steps return into what the game reports: achievement
// progress, leaderboard scores and analytics events. The screens and the
// simulator hand it every outcome, so each is reported once and the same
// way in both; the rules themselves report nothing.
class Reporter {
 public:
  // The registry, the analytics sink (none: no events are sent) and the
  // settings naming the leaderboards.
  Reporter(AchievementMgr& achievements, AnalyticsSink* analytics, const Settings& settings);
  // The current game's.
  static Reporter ofGame();

  // A mode entered, once the game screen shows its run: "trade_mode" and
  // "draw100_mode".
  void entered(RunKind kind);
  // A supply action: a treatment that cured counts toward "heal_fever".
  void cared(const CareOutcome& outcome);
  // A sale or a deal: "trade_1" at once, the others' progress set to the
  // day's trades, the registry stored by the last report.
  void sold(const Sale& sale);
  void traded(const Deal& deal);
  void tradesToday(std::int32_t count);
  // A night, in the order the night has them: the day's draws toward the
  // "daily_draw" group (every night, a death's too), then for a night that
  // was survived the day that dawns toward the "survival_" group (normal
  // and trade runs) or, from day 60, "survival_mode_60" (survive runs).
  // Each group stores the registry once, with its last report.
  void night(const NightOutcome& night);
  // A trade run's result and a combo run's: a new record goes to its
  // leaderboard.
  void tradeMorning(const TradeMorning& morning);
  void comboResult(const ComboResult& result);
  // A death shown: the cause's achievement ("dieType1" to "dieType5"), and
  // for a new player the event "playerNew" with the profile's deaths
  // ("dead") and longest run ("maxday") from before this death.
  void death(const Death& death);
  // A victory: the event "GameWin" with its days, a fewest-days record to
  // its leaderboard, and "hard_clear" for a 60-day run or "clear".
  void victory(const Victory& victory);
  // A fate gear level bought: "lvup_1" at once; "lvup_10", "lvup_20" and
  // "lvup_30" one more each, unsaved; "lvup_40" one more, storing them all.
  void gearLevelBought();
  // A returning player's start: the event "player" with the profile's
  // deaths and longest run.
  void returningPlayer(std::int32_t deadCount, std::int32_t maxDays);

  // The achievement of a cause of death 0..4, "dieType1" … "dieType5";
  // empty for any other cause.
  static std::string_view deathAchievement(std::int32_t cause);
  // The achievement a mode entry counts toward; empty for none.
  static std::string_view entryAchievement(RunKind kind);

 private:
  void score(const std::string& board, std::int64_t value);

  AchievementMgr& achievements_;
  AnalyticsSink* analytics_;
  const Settings& settings_;
};

}  // namespace castaway
