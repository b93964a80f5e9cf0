#pragma once

#include <chrono>
#include <cstdint>

namespace castaway {

// A local calendar date and time, with the tick count the profile stores:
// 100-nanosecond ticks since 00:00 on 1 January of the year 1 (proleptic
// Gregorian calendar).
struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // day of the month, 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t ticks = 0;

  static LocalDateTime fromTicks(std::int64_t ticks);
  static LocalDateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);
  bool sameDate(const LocalDateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The two clocks the game reads: local wall-clock time and the program's
// real-time clock (seconds since start, not scaled by game speed).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime localNow() const = 0;
  virtual double programSeconds() const = 0;
  // Told that the game's virtual time moved on (headless and offscreen runs
  // do not wait for real time): a hand-moved clock moves with it, so play
  // time and the like agree with the timers; the device clocks keep their
  // own time.
  virtual void followVirtualTime(double seconds) { (void)seconds; }
};

// The device clocks.
class SystemClock final : public Clock {
 public:
  // The program's seconds count from `start`, the moment it was launched.
  explicit SystemClock(std::chrono::steady_clock::time_point start);
  SystemClock() : SystemClock(std::chrono::steady_clock::now()) {}
  LocalDateTime localNow() const override;
  double programSeconds() const override;

 private:
  std::int64_t startNanos_;
};

// A clock that tests and headless runs move by hand.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(LocalDateTime now = LocalDateTime::fromCivil(2026, 1, 1, 12)) : now_(now) {}
  LocalDateTime localNow() const override { return now_; }
  double programSeconds() const override { return seconds_; }

  void setLocal(const LocalDateTime& now) { now_ = now; }
  // Advances both clocks.
  void advance(double seconds);
  void followVirtualTime(double seconds) override { advance(seconds); }

 private:
  LocalDateTime now_;
  double seconds_ = 0.0;
};

}  // namespace castaway
