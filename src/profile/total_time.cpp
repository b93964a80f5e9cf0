#include "profile/total_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "profile/profile_entries.h"

namespace castaway {

TotalTime& TotalTime::instance() {
  return game().get<TotalTime>();
}

namespace {

// Play time is stored as an int32: a total that would pass its largest
// value stays there (68 years of play) instead of turning negative.
int addSeconds(int total, long long seconds) {
  const long long sum = static_cast<long long>(total) + std::max(0LL, seconds);
  return static_cast<int>(std::min<long long>(sum, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int TotalTime::programSecondsNow() const {
  // Whole seconds, toward zero; a clock past the int range stays at its end.
  const double seconds = game().clock().programSeconds();
  return static_cast<int>(std::clamp(seconds, 0.0, double{std::numeric_limits<int>::max()}));
}

long long TotalTime::secondsSinceCheckpoint() const {
  // A checkpoint later than the clock (a clock that moved back) counts as
  // now: no time, never a negative one.
  return std::max(0LL, static_cast<long long>(programSecondsNow()) - pastTime);
}

void TotalTime::updateTime() {
  std::int32_t stored = 0;
  loadProfileEntry<std::int32_t>(kEntry, {}, "play time", stored);
  if (stored < 0) {
    log::warning("The stored play time ", stored, " is below zero; it starts from 0");
    stored = 0;
  }
  totalTime = addSeconds(stored, secondsSinceCheckpoint());
  pastTime = programSecondsNow();
  inBackground_ = false;
  store();
}

void TotalTime::takeForegroundTime() {
  // A second notice while already in the background (or a quit that comes
  // from the background) adds nothing: that spell was not play.
  if (inBackground_) return;
  totalTime = addSeconds(totalTime, secondsSinceCheckpoint());
}

int TotalTime::playedSeconds() const {
  if (inBackground_) return totalTime;
  return addSeconds(totalTime, secondsSinceCheckpoint());
}

void TotalTime::onBackground() {
  takeForegroundTime();
  inBackground_ = true;
  GData::save();
  store();
}

void TotalTime::onForeground() {
  pastTime = programSecondsNow();
  inBackground_ = false;
}

void TotalTime::onQuit() {
  takeForegroundTime();
  // Time up to this checkpoint is counted; a later quit counts from here.
  pastTime = programSecondsNow();
  GData::save();
  store();
}

void TotalTime::store() const {
  storeProfileEntry(kEntry, std::int32_t{totalTime});
}

std::string TotalTime::format(int seconds, bool withSeconds) {
  const auto hours = static_cast<long long>(std::floor(static_cast<double>(seconds) / 3600.0));
  const int minutes = seconds % 3600 / 60;
  const int secs = seconds % 60;
  char text[48];
  if (withSeconds) {
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", hours, minutes, secs);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02d", hours, minutes);
  }
  return text;
}

}  // namespace castaway
