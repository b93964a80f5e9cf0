#include "profile/total_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/context/game_context.h"
#include "profile/gdata.h"
#include "profile/profile_entries.h"

namespace castaway {

TotalTime& TotalTime::instance() {
  return game().get<TotalTime>();
}

int TotalTime::programSecondsNow() const {
  return static_cast<int>(game().clock().programSeconds());  // whole seconds, toward zero
}

void TotalTime::updateTime() {
  std::int32_t stored = 0;
  loadProfileEntry<std::int32_t>(kEntry, {}, "play time", stored);
  totalTime = stored;
  const int now = programSecondsNow();
  totalTime += now - pastTime;
  pastTime = now;
  inBackground_ = false;
  store();
}

void TotalTime::takeForegroundTime() {
  // A second notice while already in the background (or a quit that comes
  // from the background) adds nothing: that spell was not play.
  if (inBackground_) return;
  totalTime += programSecondsNow() - pastTime;
}

int TotalTime::playedSeconds() const {
  if (inBackground_) return totalTime;
  return totalTime + std::max(0, programSecondsNow() - pastTime);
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
