#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/achievement_data.h"

namespace castaway {

// The registry of the game's 32 achievements: targets, progress, reward
// tiers and collected rewards; announces completions and collections,
// forwards progress to the account service, stores itself in
// "achievementData.txt", and submits records to the leaderboard service.
class AchievementMgr {
 public:
  using AchievementUnlock = std::function<void(const std::string& id)>;
  using AchievementBonus = std::function<void(int tier)>;

  static constexpr std::string_view DIE_TYPE1 = "dieType1";
  static constexpr std::string_view DIE_TYPE2 = "dieType2";
  static constexpr std::string_view DIE_TYPE3 = "dieType3";
  static constexpr std::string_view DIE_TYPE4 = "dieType4";
  static constexpr std::string_view DIE_TYPE5 = "dieType5";
  static constexpr std::string_view HEAL_FEVER = "heal_fever";
  static constexpr std::string_view CLEAR = "clear";
  static constexpr std::string_view HARD_CLEAR = "hard_clear";
  static constexpr std::string_view SURVIVAL_MODE_60 = "survival_mode_60";
  static constexpr std::string_view TRADE_MODE = "trade_mode";
  static constexpr std::string_view DRAW100_MODE = "draw100_mode";
  static constexpr std::string_view DAILY_DRAW_50 = "daily_draw50";
  static constexpr std::string_view DAILY_DRAW_100 = "daily_draw100";
  static constexpr std::string_view DAILY_DRAW_500 = "daily_draw500";
  static constexpr std::string_view DAILY_DRAW_1000 = "daily_draw1000";
  static constexpr std::string_view DAILY_DRAW_2000 = "daily_draw2000";
  static constexpr std::string_view SURVIVAL_10 = "survival_10";
  static constexpr std::string_view SURVIVAL_50 = "survival_50";
  static constexpr std::string_view SURVIVAL_100 = "survival_100";
  static constexpr std::string_view SURVIVAL_200 = "survival_200";
  static constexpr std::string_view SURVIVAL_300 = "survival_300";
  static constexpr std::string_view TRADE_1 = "trade_1";
  static constexpr std::string_view TRADE_10 = "trade_10";
  static constexpr std::string_view TRADE_100 = "trade_100";
  static constexpr std::string_view TRADE_500 = "trade_500";
  static constexpr std::string_view TRADE_1000 = "trade_1000";
  static constexpr std::string_view LVUP_1 = "lvup_1";
  static constexpr std::string_view LVUP_10 = "lvup_10";
  static constexpr std::string_view LVUP_20 = "lvup_20";
  static constexpr std::string_view LVUP_30 = "lvup_30";
  static constexpr std::string_view LVUP_40 = "lvup_40";
  static constexpr std::string_view PLATINUM = "platinum";

  // The registry of the current game, loaded when first made.
  static AchievementMgr& instance();

  AchievementMgr();

  void unlockAchievement(std::string_view achi_id);
  void reportProgess(std::string_view achi_id, int count, bool isAdd, bool needSaved);
  bool getBonus(std::string_view achievementID, int rewardOffset);
  int getCountBonus() const;
  int getUnlockAchievement() const;
  void saveToLocal();
  const AchievementMap& dumpData() const { return achiData; }

  void addUnlockListener(const void* owner, AchievementUnlock listener);
  void removeUnlockListener(const void* owner);
  void addBonusListener(const void* owner, AchievementBonus listener);
  void removeBonusListener(const void* owner);

  // Leaderboards: every record goes to the one board of the settings;
  // `leaderboardID` names the record. The service's answer is only logged.
  void reportScore(std::string_view leaderboardID, std::int64_t score);
  void login(bool isForceLogin);
  void showLeaderboardUI();
  void showAchievementsUI();

  bool isLogin = false;

 private:
  AchievementMap achiData;
  // (owner, listener) pairs in the order they were added.
  std::vector<std::pair<const void*, AchievementUnlock>> achievementUnlock;
  std::vector<std::pair<const void*, AchievementBonus>> achievementBonus;
};

}  // namespace castaway
