#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/context/game_context.h"
#include "profile/game_mode.h"

namespace castaway {

// The profile's fields: lifetime statistics and records, the fatesand
// balance, and the choices describing the run being started. One per game.
struct ProfileFields {
  int deadCount = 0;
  int drawCount = 0;
  int ssrCount = 0;
  int maxDays = 0;
  int minDaysBeat = 999;
  int tradeModeMaxMoney = 0;
  int surviveModeMaxDay = 0;
  int combo100ModeMaxCount = 0;
  std::optional<float> ary;  // the fatesand balance; absent until loaded or first changed
  bool isOpenFateGear = false;
  int limitDay = 365;
  bool isHardMode = false;
  eGameMode gameMode = eGameMode::normal;
  bool isNewUser = false;
  bool isMute = false;
};

// The player's profile: what outlives a run. Every member is class-wide and
// reached from anywhere; the fields live in the current game, so each
// thread's game has its own profile.
class GData {
 public:
  // The version the title shows: the project's own, set once in the build.
  static constexpr std::string_view version = CASTAWAY_VERSION;
  static constexpr int WINCOUNT = 100;
  static constexpr int WIN_COUNT = 100;
  static constexpr int MAXDAY = 365;
  static constexpr int MAXDAY_60 = 60;
  static constexpr int TRADE_MAXDAY = 20;
  static constexpr int RESURRECTION_MONEY = 60;
  static constexpr float FATESAND_PERDAY = 0.1f;
  static constexpr std::string_view FATESAND_CHANGE = "FATESAND_CHANGE";

  // Stored entry keys.
  static constexpr std::string_view kDeadCount = "dhdjsak";
  static constexpr std::string_view kDrawCount = "dhdjsdd";
  static constexpr std::string_view kSsrCount = "dhdjss";
  static constexpr std::string_view kMaxDays = "dhdjss321";
  static constexpr std::string_view kMinDaysBeat = "jkjduiq5";
  static constexpr std::string_view kTradeModeMaxMoney = "pooqpkl";
  static constexpr std::string_view kSurviveModeMaxDay = "pooqpkl2";
  static constexpr std::string_view kCombo100ModeMaxCount = "pooqpkl3";
  static constexpr std::string_view kFatesand = "ytyqwyeic";
  static constexpr std::string_view kFatesandBalance = "qqweerrttyy";
  static constexpr std::string_view kFatesandDecoy = "money";
  static constexpr std::string_view kDailyBonusTime = "ddlyakl421";
  static constexpr std::string_view kWinMark = "djucxnm123";

  // This game's profile fields (inline: the rules reach them on every draw).
  static ProfileFields& fields() { return game().get<ProfileFields>(); }

  static int& deadCount() { return fields().deadCount; }
  static int& drawCount() { return fields().drawCount; }
  static int& ssrCount() { return fields().ssrCount; }
  static int& maxDays() { return fields().maxDays; }
  static int& minDaysBeat() { return fields().minDaysBeat; }
  static int& tradeModeMaxMoney() { return fields().tradeModeMaxMoney; }
  static int& surviveModeMaxDay() { return fields().surviveModeMaxDay; }
  static int& combo100ModeMaxCount() { return fields().combo100ModeMaxCount; }
  static bool& isOpenFateGear() { return fields().isOpenFateGear; }
  static int& limitDay() { return fields().limitDay; }
  static bool& isHardMode() { return fields().isHardMode; }
  static eGameMode& gameMode() { return fields().gameMode; }
  static bool& isMute() { return fields().isMute; }

  // Loads the statistics. An entry that exists but cannot be read keeps its
  // start value, is kept aside, and is recorded for the title screen.
  static void init();
  // Stores the eight statistics, always all eight.
  static void save();
  // Loads the balance and decides whether this is a new player.
  static void initMoney();

  static float money();
  static std::string fixMoney();
  // Adds to the balance (negative to spend), stores it and announces it.
  static void addMoney(float m);
  // The same, with marks set in the same write of the fatesand entry: what
  // the balance has paid so far (a run's tally, the date of the last daily
  // gift), so that the balance and its marks never disagree on the device.
  // The amount may be 0 to set marks alone.
  using FatesandMark = std::pair<std::string_view, float>;
  static void addMoney(float m, std::initializer_list<FatesandMark> marks);
  // A mark kept in the fatesand entry (as loaded or last written), if any.
  static std::optional<float> fatesandMark(std::string_view key);
  // From now on this game keeps the fatesand entry (the balance and its
  // marks) in memory only: every change sets it as before, and nothing is
  // written to the store. For a profile nobody reads back from its store
  // (the balance simulator's); the game itself never calls it.
  static void keepFatesandInMemory();
  // False once keepFatesandInMemory was called.
  static bool fatesandStored();
  static bool newUser() { return fields().isNewUser; }

  // Records the day count of a run that just ended.
  static void updateMaxDay(int days);

  // True when a daily bonus is due now (the game's local clock, or `now`);
  // a true answer also records that time.
  static bool dailyBonus();
  static bool dailyBonus(const LocalDateTime& now);
  // The two halves of it: whether a bonus is due at `now` (a stored time
  // still to come is replaced by now, and no bonus is due), and the record
  // of `now` as the time of the last bonus.
  static bool dailyBonusDue(const LocalDateTime& now);
  static void recordDailyBonus(const LocalDateTime& now);

  static bool hasGameWin();
  static bool hasHardModeWin();
  static void tagGameWin();
};

}  // namespace castaway
