/*
 * Adds up careers so that partial tallies can be merged and then read as means and quantiles.
 * Points for the chart arrive during a career through addPoint, and its totals through add when it
 * is over. After the last add or merge, settle sorts the spreads; quantiles read before that would
 * be wrong.
 */
#include "app/sim/lib/career_tally.h"

#include <algorithm>
#include <cmath>

namespace castaway::sim {

// Other code pairs this order with track names by index, so the two must change together.
std::array<int, kGearTracks> gearArray(const GearLevels& g) {
  return {g.ssr, g.food, g.water, g.medic, g.earn, g.daily};
}

std::int64_t milli(float fatesand) {
  return std::llround(static_cast<double>(fatesand) * 1000.0);
}

void Spread::add(std::int64_t value) {
  values_.push_back(value);
  sum_ += value;
}

// Appending leaves the values unsorted even if both sides were settled, so settle must follow the
// last merge. The mean needs no sorting.
void Spread::merge(const Spread& other) {
  values_.insert(values_.end(), other.values_.begin(), other.values_.end());
  sum_ += other.sum_;
}

void Spread::settle() {
  std::sort(values_.begin(), values_.end());
}

double Spread::mean() const {
  return values_.empty() ? 0.0 : static_cast<double>(sum_) / static_cast<double>(values_.size());
}

// Reads the last value, which is the largest only once settled.
std::int64_t Spread::max() const {
  return values_.empty() ? 0 : values_.back();
}

// For 10, 20, 40, 80 and p = 0.9 the position is 0.9 × 3 = 2.7, so the result lies 0.7 of the way
// from 40 to 80, at 68.
double Spread::quantile(double p) const {
  if (values_.empty()) return 0.0;
  p = std::clamp(p, 0.0, 1.0);
  const double position = p * static_cast<double>(values_.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  const double fraction = position - static_cast<double>(below);
  const auto low = static_cast<double>(values_[below]);
  // Besides saving work, this keeps p = 1 from reading past the last value.
  if (fraction == 0.0) return low;
  const auto high = static_cast<double>(values_[below + 1]);
  return low + (high - low) * fraction;
}

// upper_bound finds the first value above the given one, and its index is the count: for 3, 5, 5,
// 9 and 5 it is 3.
std::int64_t Spread::atOrBelow(std::int64_t value) const {
  return std::upper_bound(values_.begin(), values_.end(), value) - values_.begin();
}

// Leaves the per-run vectors alone, as addPoint has already filled them. Careers that were not won
// count in the totals but not in the spreads.
void CareerTally::add(const CareerResult& c) {
  ++careers;
  if (c.won) {
    ++won;
    runsToWin.add(c.runs);
    daysToWin.add(c.daysPlayed);
    calendarDaysToWin.add(c.calendarDays);
  }
  runs += c.runs;
  daysPlayed += c.daysPlayed;
  resurrections += c.resurrections;
  firstAidKits += c.firstAidKits;
  entriesRefused += c.entriesRefused;
  dailyBonusMilli += milli(c.dailyBonus);
  videoFatesandMilli += milli(c.videoFatesand);
  runFatesandMilli += milli(c.runFatesand);
  gearBought += c.gearBought;
  gearSpentMilli += milli(c.gearSpent);
  feesPaidMilli += milli(c.feesPaid);
  balanceMilli += milli(c.balance);
  const std::array<int, kGearTracks> levels = gearArray(c.gear);
  for (std::size_t i = 0; i < levels.size(); ++i) gear[i] += levels[i];
}

void CareerTally::addPoint(int run, float balance, const GearLevels& g) {
  // Run numbers start at 1; a lower one would wrap to a huge index.
  if (run < 1) return;
  const auto index = static_cast<std::size_t>(run - 1);
  // The three vectors always grow together, so one size check serves them all. Run 3 on an empty
  // tally makes them three long and fills index 2, leaving zeros before it.
  if (index >= atRun.size()) {
    atRun.resize(index + 1, 0);
    balanceAtRunMilli.resize(index + 1, 0);
    gearAtRun.resize(index + 1, std::array<std::int64_t, kGearTracks>{});
  }
  // Counts the careers that reached this run; means at a run divide by this, not by all careers.
  ++atRun[index];
  balanceAtRunMilli[index] += milli(balance);
  const std::array<int, kGearTracks> levels = gearArray(g);
  for (std::size_t i = 0; i < levels.size(); ++i) gearAtRun[index][i] += levels[i];
}

void CareerTally::merge(const CareerTally& o) {
  careers += o.careers;
  won += o.won;
  runsToWin.merge(o.runsToWin);
  daysToWin.merge(o.daysToWin);
  calendarDaysToWin.merge(o.calendarDaysToWin);
  runs += o.runs;
  daysPlayed += o.daysPlayed;
  resurrections += o.resurrections;
  firstAidKits += o.firstAidKits;
  entriesRefused += o.entriesRefused;
  dailyBonusMilli += o.dailyBonusMilli;
  videoFatesandMilli += o.videoFatesandMilli;
  runFatesandMilli += o.runFatesandMilli;
  gearBought += o.gearBought;
  gearSpentMilli += o.gearSpentMilli;
  feesPaidMilli += o.feesPaidMilli;
  balanceMilli += o.balanceMilli;
  for (std::size_t i = 0; i < gear.size(); ++i) gear[i] += o.gear[i];
  // Grows only when the other tally reaches further; a shorter one adds to the first runs and
  // leaves the rest as they are.
  if (o.atRun.size() > atRun.size()) {
    atRun.resize(o.atRun.size(), 0);
    balanceAtRunMilli.resize(o.atRun.size(), 0);
    gearAtRun.resize(o.atRun.size(), std::array<std::int64_t, kGearTracks>{});
  }
  for (std::size_t k = 0; k < o.atRun.size(); ++k) {
    atRun[k] += o.atRun[k];
    balanceAtRunMilli[k] += o.balanceAtRunMilli[k];
    for (std::size_t i = 0; i < kGearTracks; ++i) gearAtRun[k][i] += o.gearAtRun[k][i];
  }
}

void CareerTally::settle() {
  runsToWin.settle();
  daysToWin.settle();
  calendarDaysToWin.settle();
}

double CareerTally::perCareer(std::int64_t total) const {
  return careers == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(careers);
}

}  // namespace castaway::sim
