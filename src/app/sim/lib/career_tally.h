#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/sim/lib/gear_levels.h"

namespace castaway::sim {

inline constexpr int kGearTracks = 6;  // ssr, food, water, medic, earn, daily

// The levels in that order.
std::array<int, kGearTracks> gearArray(const GearLevels& gear);

// Whole numbers, one per career, and their spread. The values are kept
// (their memory grows with the careers, not with how long one lasted) and
// sorted by settle(), after which the quantiles are read; merged in any
// order, they give the same figures.
class Spread {
 public:
  void add(std::int64_t value);
  void merge(const Spread& other);
  void settle();

  std::int64_t count() const { return static_cast<std::int64_t>(values_.size()); }
  // 0 when empty.
  double mean() const;
  std::int64_t max() const;
  // The p-quantile (p in 0..1) of the settled values by linear
  // interpolation between the two nearest ranks (rank p·(n−1)), as the
  // runs report reads its days. 0 when empty.
  double quantile(double p) const;
  double median() const { return quantile(0.5); }
  // Values at or below `value`, of the settled values.
  std::int64_t atOrBelow(std::int64_t value) const;

 private:
  std::vector<std::int64_t> values_;
  std::int64_t sum_ = 0;
};

// What one career leaves for the report.
struct CareerResult {
  bool won = false;
  int runs = 0;                 // runs played, the winning one included
  std::int64_t daysPlayed = 0;  // simulated days of those runs
  int calendarDays = 0;         // calendar days it played on
  int resurrections = 0;
  int firstAidKits = 0;
  int entriesRefused = 0;  // paid modes passed over for want of their fee
  float dailyBonus = 0.0f;
  float videoFatesand = 0.0f;  // the fate gear screen's free videos
  float runFatesand = 0.0f;    // what the runs earned
  int gearBought = 0;          // levels bought
  float gearSpent = 0.0f;
  float feesPaid = 0.0f;
  float balance = 0.0f;  // at the end
  GearLevels gear;       // at the end
};

// The sum of many careers. Every field is a whole number (fatesand in
// thousandths), so tallies made by different threads merge to the same
// result in any order and the report does not depend on --jobs.
struct CareerTally {
  std::int64_t careers = 0;
  std::int64_t won = 0;
  // The careers won, by how long the first victory took.
  Spread runsToWin;
  Spread daysToWin;
  Spread calendarDaysToWin;
  std::int64_t runs = 0;
  std::int64_t daysPlayed = 0;
  std::int64_t resurrections = 0;
  std::int64_t firstAidKits = 0;
  std::int64_t entriesRefused = 0;
  std::int64_t dailyBonusMilli = 0;
  std::int64_t videoFatesandMilli = 0;
  std::int64_t runFatesandMilli = 0;
  std::int64_t gearBought = 0;
  std::int64_t gearSpentMilli = 0;
  std::int64_t feesPaidMilli = 0;
  std::int64_t balanceMilli = 0;
  std::array<std::int64_t, kGearTracks> gear{};  // levels at the end, summed

  // After run k (index k − 1) of the careers that played it: how many did,
  // their balance and their gear levels once the fate gear screen was left.
  std::vector<std::int64_t> atRun;
  std::vector<std::int64_t> balanceAtRunMilli;
  std::vector<std::array<std::int64_t, kGearTracks>> gearAtRun;

  void add(const CareerResult& career);
  void addPoint(int run, float balance, const GearLevels& gear);
  void merge(const CareerTally& other);
  // Sorts the spreads, once every tally is merged.
  void settle();

  // Means over the careers (0 when there are none).
  double perCareer(std::int64_t total) const;
};

// Fatesand in thousandths, rounded.
std::int64_t milli(float fatesand);

}  // namespace castaway::sim
