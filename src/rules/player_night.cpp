#include <algorithm>
#include <any>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/player_data.h"

// The night between two days, and death.
namespace castaway {

namespace {

// Progress reports of one group, as absolute counts; only the last asks for
// the registry to be written, so a group is stored once.
void reportGroup(std::initializer_list<std::string_view> ids, std::int32_t count) {
  AchievementMgr& achievements = AchievementMgr::instance();
  std::size_t left = ids.size();
  for (const std::string_view id : ids) {
    achievements.reportProgess(id, count, false, --left == 0);
  }
}

}  // namespace

std::int32_t PlayerData::turnEnd() {
  reportGroup({AchievementMgr::DAILY_DRAW_50, AchievementMgr::DAILY_DRAW_100,
               AchievementMgr::DAILY_DRAW_500, AchievementMgr::DAILY_DRAW_1000,
               AchievementMgr::DAILY_DRAW_2000},
              dailyDrawCount);
  dailyDrawCount = 0;
  dailyTradeCount = 0;
  setSickFactors();

  // The needs fall; the sickness factors scale the night's costs.
  hp -= truncToInt(Utils::rollRange(costHp) * perSickCostHp);
  ++days;
  ++dayFirstAidKit;
  water -= truncToInt(Utils::rollRange(costWater) * perSickCostWater);

  // A healthy night restores the mind, a sick one wears it down.
  const std::int32_t regained = truncToInt(Utils::rollRange(regMind));
  if (disease != eDisease::normal) {
    mind = std::max(mind - regained, 0);
  } else {
    mind = std::min(mind + regained, 100);
  }
  updateMindState();

  // Falling sick: only a healthy castaway, more likely with a troubled mind.
  // The roll is made in trade mode too, where it never makes anyone sick.
  const eGameMode mode = GData::gameMode();
  if (disease == eDisease::normal) {
    const float chance =
        mindState == eMindState::normal ? perDisease : perDisease + perDiseaseDueToMind;
    if (Utils::roll(chance) && mode != eGameMode::trade) {
      disease = static_cast<eDisease>(game().random().range(1, 4));
      _dispatcher.dispatch(Message(std::string(SICK), this, std::any(static_cast<int>(disease))));
    }
  }

  // Death: first match wins.
  if (hp <= 0) {
    die(DIE_HUNGER);
    return -1;
  }
  if (water <= 0) {
    die(DIE_THIRST);
    return -1;
  }
  if (mindState == eMindState::crazy && Utils::roll(perCrazyDie)) {
    die(DIE_CRAZY);
    return -1;
  }
  // The deadline night ends day limitDay; the day compared is the current run's.
  if (mode != eGameMode::survive && instance().days - 1 == GData::limitDay()) {
    die(DIE_DEADLINE);
    return -1;
  }

  switch (mode) {
    case eGameMode::normal:
    case eGameMode::trade:
      tradeSys.refresh();
      reportGroup(
          {AchievementMgr::SURVIVAL_10, AchievementMgr::SURVIVAL_50, AchievementMgr::SURVIVAL_100,
           AchievementMgr::SURVIVAL_200, AchievementMgr::SURVIVAL_300},
          days);
      break;
    case eGameMode::survive:
      tradeSys.refreshTradeCard();
      if (days >= 60) {
        AchievementMgr::instance().reportProgess(AchievementMgr::SURVIVAL_MODE_60, days, false,
                                                 true);
      }
      break;
    case eGameMode::combo100:
      break;
  }
  return dailyBonus();
}

void PlayerData::die(std::int32_t reason) {
  dieReason = reason;
  switch (reason) {
    case DIE_CRAZY:
      log::error("发狂而死:", days);
      break;
    case DIE_HUNGER:
      log::error("饿死:", days);
      break;
    case DIE_THIRST:
      log::error("渴死:", days);
      break;
    case DIE_SSR_CRAZY:
      log::error("情绪起伏太大:", days);
      break;
    case DIE_DEADLINE:
      log::error("行刑日:", days);
      break;
    default:
      break;
  }
  isDie = true;
}

}  // namespace castaway
