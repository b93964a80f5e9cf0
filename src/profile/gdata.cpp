#include "profile/gdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/context/game_context.h"
#include "platform/core/iso_time.h"
#include "platform/core/log.h"
#include "profile/achievement_mgr.h"
#include "profile/msg_dispatcher.h"
#include "profile/profile_entries.h"

namespace castaway {

namespace {

std::string_view fatesandPassword() {
  return game().settings().fatesandPassword;
}

// The stored form of the fatesand entry, kept by the game between writes:
// a change of the balance (every night, every SSR) only sets the number in
// it instead of building the map anew.
struct FatesandEntry {
  SaveValue value = SavePairs<std::string, float>{{std::string(GData::kFatesandBalance), 0.0f},
                                                  {std::string(GData::kFatesandDecoy), 1234.0f}};
  bool stored = true;  // each change is written to the store (see keepFatesandInMemory)
};

// Every amount the game pays or charges is a whole number of tenths, so a
// balance of whole tenths changed by whole tenths is summed in whole tenths,
// and the float the rules see (and the entry stores) is the float nearest
// to that sum: a thousand nights make exactly 100, never 99.99905. A value
// within half a hundredth of a whole tenth counts as that tenth (the drift
// an older build's float sums left in a stored balance, 112.999985 for 113);
// anything finer (2.25, 59.96: no payment makes them) is added as floats.
constexpr double kMostTenths = 1e15;
constexpr double kDriftTenths = 0.05;

std::optional<std::int64_t> wholeTenths(float amount) {
  if (!std::isfinite(amount)) return std::nullopt;
  const double scaled = static_cast<double>(amount) * 10.0;
  const double tenths = std::round(scaled);
  if (std::fabs(scaled - tenths) > kDriftTenths || std::fabs(tenths) > kMostTenths) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(tenths);
}

float fromTenths(std::int64_t tenths) {
  return static_cast<float>(static_cast<double>(tenths) / 10.0);
}

float sumOf(float balance, float amount) {
  const std::optional<std::int64_t> a = wholeTenths(balance);
  const std::optional<std::int64_t> b = wholeTenths(amount);
  if (a && b) return fromTenths(*a + *b);
  return balance + amount;
}

void loadStat(std::string_view key, int& field) {
  std::int32_t value = field;
  if (loadProfileEntry<std::int32_t>(key, {}, "statistics", value)) field = value;
}

}  // namespace

void GData::init() {
  ProfileFields& f = fields();
  SaveStore& store = game().store();
  if (store.entryExists(kDeadCount)) {
    loadStat(kDeadCount, f.deadCount);
    // The three companions are written with it; one that is missing keeps
    // its start value rather than failing the whole load.
    for (auto [key, field] : {std::pair{kDrawCount, &f.drawCount},
                              std::pair{kSsrCount, &f.ssrCount}, std::pair{kMaxDays, &f.maxDays}}) {
      if (!store.entryExists(key)) {
        log::warning("Profile entry \"", key, "\" is missing; it starts at ", *field);
        continue;
      }
      loadStat(key, *field);
    }
  }
  loadStat(kMinDaysBeat, f.minDaysBeat);
  loadStat(kTradeModeMaxMoney, f.tradeModeMaxMoney);
  loadStat(kSurviveModeMaxDay, f.surviveModeMaxDay);
  loadStat(kCombo100ModeMaxCount, f.combo100ModeMaxCount);
}

void GData::save() {
  const ProfileFields& f = fields();
  storeProfileEntry(kDeadCount, std::int32_t{f.deadCount});
  storeProfileEntry(kDrawCount, std::int32_t{f.drawCount});
  storeProfileEntry(kSsrCount, std::int32_t{f.ssrCount});
  storeProfileEntry(kMaxDays, std::int32_t{f.maxDays});
  storeProfileEntry(kMinDaysBeat, std::int32_t{f.minDaysBeat});
  storeProfileEntry(kTradeModeMaxMoney, std::int32_t{f.tradeModeMaxMoney});
  storeProfileEntry(kSurviveModeMaxDay, std::int32_t{f.surviveModeMaxDay});
  storeProfileEntry(kCombo100ModeMaxCount, std::int32_t{f.combo100ModeMaxCount});
}

void GData::initMoney() {
  ProfileFields& f = fields();
  SaveStore& store = game().store();
  if (!store.entryExists(kFatesand)) {
    f.isNewUser = true;
    f.ary.reset();
    return;
  }
  f.isNewUser = false;
  SavePairs<std::string, float> map;
  if (!loadProfileEntry(kFatesand, fatesandPassword(), "fatesand", map)) {
    // Kept aside and recorded; the balance starts over as absent.
    f.ary.reset();
    return;
  }
  // The marks beside the balance are kept for the next write, the balance
  // first.
  auto& kept = std::get<SavePairs<std::string, float>>(game().get<FatesandEntry>().value);
  kept.resize(1);
  kept.front().second = 0.0f;
  bool hasBalance = false;
  for (const auto& [key, value] : map) {
    if (key != kFatesandBalance) {
      kept.emplace_back(key, value);
      continue;
    }
    if (hasBalance) continue;
    hasBalance = true;
    // Read to its nearest tenth: a balance stored by an older build may
    // hold the drift of its float sums (112.999985 for 113).
    const std::optional<std::int64_t> tenths = wholeTenths(value);
    f.ary = tenths ? fromTenths(*tenths) : value;
    kept.front().second = *f.ary;
    if (*f.ary != value) log::info("The fatesand balance ", value, " is read as ", *f.ary);
  }
  if (hasBalance) return;
  log::warning("The fatesand entry holds no balance; it starts at 0");
  f.ary.reset();
}

float GData::money() {
  return fields().ary.value_or(0.0f);
}

std::string GData::fixMoney() {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(money()));
  return text;
}

void GData::addMoney(float m) {
  addMoney(m, {});
}

void GData::addMoney(float m, std::initializer_list<FatesandMark> marks) {
  ProfileFields& f = fields();
  f.ary = f.ary.has_value() ? sumOf(*f.ary, m) : sumOf(0.0f, m);
  FatesandEntry& fatesand = game().get<FatesandEntry>();
  SaveValue& entry = fatesand.value;
  auto& pairs = std::get<SavePairs<std::string, float>>(entry);
  pairs.front().second = *f.ary;
  for (const auto& [key, value] : marks) {
    const auto held = std::find_if(pairs.begin() + 1, pairs.end(),
                                   [key = key](const auto& pair) { return pair.first == key; });
    if (held != pairs.end()) {
      held->second = value;
    } else {
      pairs.emplace_back(std::string(key), value);
    }
  }
  if (fatesand.stored) storeProfileEntry(kFatesand, entry, fatesandPassword());
  // The announcement is made only when someone listens for it.
  MsgCenter& center = MsgCenter::instance();
  if (center.hasListeners(FATESAND_CHANGE)) {
    center.dispatch(Message(std::string(FATESAND_CHANGE), nullptr));
  }
}

void GData::keepFatesandInMemory() {
  game().get<FatesandEntry>().stored = false;
}

bool GData::fatesandStored() {
  return game().get<FatesandEntry>().stored;
}

std::optional<float> GData::fatesandMark(std::string_view key) {
  const auto& pairs = std::get<SavePairs<std::string, float>>(game().get<FatesandEntry>().value);
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    if (pairs[i].first == key) return pairs[i].second;
  }
  return std::nullopt;
}

void GData::updateMaxDay(int days) {
  ProfileFields& f = fields();
  if (f.gameMode == eGameMode::survive) {
    if (days > f.surviveModeMaxDay) {
      f.surviveModeMaxDay = days;
      AchievementMgr::instance().reportScore(game().settings().leaderboardSurvive, days);
    }
    return;
  }
  if (days > f.maxDays) f.maxDays = days;
}

bool GData::dailyBonus() {
  return dailyBonus(game().clock().localNow());
}

bool GData::dailyBonus(const LocalDateTime& now) {
  if (!dailyBonusDue(now)) return false;
  recordDailyBonus(now);
  return true;
}

void GData::recordDailyBonus(const LocalDateTime& now) {
  storeProfileEntry(kDailyBonusTime, std::int64_t{now.ticks});
}

bool GData::dailyBonusDue(const LocalDateTime& now) {
  GameContext& g = game();
  if (!g.store().entryExists(kDailyBonusTime)) return true;
  std::int64_t stored = 0;
  if (!loadProfileEntry<std::int64_t>(kDailyBonusTime, {}, "daily bonus time", stored)) {
    // A time the device refused to read is still there: no bonus until it
    // can be read. An unusable one was kept aside; today counts as the first day.
    return !g.store().entryExists(kDailyBonusTime);
  }
  if (stored == now.ticks) return false;  // no time passed
  if (stored > now.ticks) {
    // A time still to come: the clock was set ahead once, or is set back
    // now. Now becomes the reference, so the next date pays as it should
    // instead of nothing until the stored date comes round; today pays
    // nothing, as the day of the reference never does.
    log::info("The daily gift was last given at a time later than now (",
              isoLocalTime(LocalDateTime::fromTicks(stored)), "); now is taken as that time");
    storeProfileEntry(kDailyBonusTime, std::int64_t{now.ticks});
    return false;
  }
  // The whole calendar date is compared: the 5th of one month and the 5th of
  // the next are different days.
  return !LocalDateTime::fromTicks(stored).sameDate(now);
}

bool GData::hasGameWin() {
  return game().store().entryExists(kWinMark);
}

bool GData::hasHardModeWin() {
  if (!hasGameWin()) return false;
  std::int32_t mark = 0;
  return loadProfileEntry<std::int32_t>(kWinMark, {}, "win mark", mark) && mark == 2;
}

void GData::tagGameWin() {
  storeProfileEntry(kWinMark, std::int32_t{fields().limitDay == MAXDAY_60 ? 1 : 2});
}

}  // namespace castaway
