/*
 * Converts between civil dates and 100-nanosecond ticks, and reads the device clock and the
 * hand-moved clock in those terms. Both directions go through a day number counted from
 * 0001-01-01, worked out in 400-year eras of 146097 days whose years start in March.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <ctime>

namespace castaway {

namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int y, int m, int d) {
  // Howard Hinnant's algorithm, shifted so that 0001-01-01 is day 0.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so a negative year is shifted first to round down; yoe then
  // stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<std::int64_t>(y - era * 400);
  // Counting months from March puts the leap day last, where it shifts no other month: 1 March
  // gives 0 and 1 January 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era 4 and doe 135080 give 0 here, and 719162 is returned.
  const std::int64_t daysFromEpoch1970 = era * 146097 + doe - 719468;
  constexpr std::int64_t kDays0001To1970 = 719162;
  return daysFromEpoch1970 + kDays0001To1970;
}

void civilFromDays(std::int64_t days, int& y, int& m, int& d) {
  constexpr std::int64_t kDays0001To1970 = 719162;
  std::int64_t z = days - kDays0001To1970 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp 0 is March and 10 is January, so January and February belong to the next civil year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

LocalDateTime LocalDateTime::fromCivil(int year, int month, int day, int hour, int minute,
                                       int second) {
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  const std::int64_t seconds =
      daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  t.ticks = seconds * kTicksPerSecond;
  return t;
}

LocalDateTime LocalDateTime::fromTicks(std::int64_t ticks) {
  LocalDateTime t;
  t.ticks = ticks;
  std::int64_t seconds = ticks / kTicksPerSecond;
  // Rounds down, not towards zero: -1 tick becomes second -1, then day -1 with 86399 seconds left,
  // which is 23:59:59.
  if (ticks % kTicksPerSecond < 0) --seconds;
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

SystemClock::SystemClock(std::chrono::steady_clock::time_point start)
    : startNanos_(
          std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()) {}

LocalDateTime SystemClock::localNow() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalDateTime t = LocalDateTime::fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                             local.tm_hour, local.tm_min, local.tm_sec);
  const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       now.time_since_epoch() - std::chrono::seconds(seconds))
                       .count();
  // The fields hold whole seconds, so the remainder goes into ticks alone: 0.25 s adds 2,500,000.
  if (sub > 0) t.ticks += sub / 100;
  return t;
}

double SystemClock::programSeconds() const {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
  // Subtracted as integers first, so that a large clock reading loses no precision in the double.
  return static_cast<double>(nanos - startNanos_) * 1e-9;
}

void ManualClock::advance(double seconds) {
  seconds_ += seconds;
  // Rebuilt from ticks so that the date fields roll over; a fraction below one tick is dropped
  // here but kept in seconds_.
  now_ =
      LocalDateTime::fromTicks(now_.ticks + static_cast<std::int64_t>(seconds * kTicksPerSecond));
}

}  // namespace castaway
