#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"
#include "platform/save/save_store.h"
#include "profile/achievement_data.h"
#include "profile/achievement_file.h"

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

  // What getBonus adds to a reward's tier: a plain collection, and one
  // after a rewarded video, which triples the reward.
  static constexpr int PLAIN_REWARD_OFFSET = 0;
  static constexpr int VIDEO_REWARD_OFFSET = 3;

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

  // Listeners, one per owner and list, called in the order they were added.
  // Adding again for the same owner replaces its listener in its place; an
  // empty listener is refused. A listener added during a call is first
  // called by the next one; one removed during a call is not called again,
  // also not later in that call.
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
  // Loading: the stored registry, or the default table when there is none
  // or it cannot be used (then the failure is recorded for the title screen).
  AchievementMap loadRegistry();
  // Copies the registry file aside, naming the copy in `error`; when that
  // fails, the first save tries again before it writes.
  void keepCopyAside(SaveError& error);
  // Before the first write after a load that could not read the file or
  // keep a copy of it: reads it again, takes its progress back when it
  // could not be read at start, and keeps a copy aside. False while that is
  // not possible; the file is then not written over.
  bool settleStoredFile();
  void takeStoredProgress(const TagMap& tags);

  // The record of an id; none (and a warning, once) for an id the registry lacks.
  AchievementData* lookUp(std::string_view id, std::string_view operation) {
    if (AchievementData* record = achiData.find(id)) return record;
    warnMissing(id, operation);
    return nullptr;
  }
  void warnMissing(std::string_view id, std::string_view operation);
  // Notes that a record changed, for the next writes of the file.
  void changed(const AchievementData& record);
  // Brings a map handed back by the store up to the registry: only the
  // records changed since, when it is one this registry wrote, else all.
  void fillStoredForm(TagMap& tags);
  void announceUnlock(const std::string& id);
  void completePlatinumIfDue();

  AchievementMap achiData;
  Signal<const std::string&> achievementUnlock;
  Signal<int> achievementBonus;

  // Keeping the stored form in step. Every change of a record gets the next
  // change number; each of the last writes remembers the token of the map
  // it wrote and the change number it was filled at. A map that comes back
  // from the store with one of these tokens holds exactly that registry, so
  // it needs only the records changed since (most nights change none).
  struct Written {
    std::uint64_t token = 0;  // 0: no write remembered
    std::uint64_t changes = 0;
  };
  // The memory store hands back the map of the write before last, the file
  // store that of the last write: remembering two serves both.
  static constexpr std::size_t kWritesRemembered = 2;
  std::vector<std::uint64_t> changedAt_;  // per record, in registry order
  std::uint64_t changes_ = 0;
  std::array<Written, kWritesRemembered> written_{};
  std::size_t nextWritten_ = 0;
  // The registry file as loading left it: settled (nothing to do before a
  // write), not copied aside yet, or not read (the device refused it).
  enum class StoredFile { settled, notCopied, unread };
  StoredFile storedFile_ = StoredFile::settled;
  // Ids reported that the registry lacks; each is warned about once.
  std::vector<std::string> warnedIds_;
};

}  // namespace castaway
