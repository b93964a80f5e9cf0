#include "app/sim/lib/career_tally.h"

#include <cmath>

namespace castaway::sim {

std::array<int, kGearTracks> gearArray(const GearLevels& g) {
  return {g.ssr, g.food, g.water, g.medic, g.earn, g.daily};
}

std::int64_t milli(float fatesand) {
  return std::llround(static_cast<double>(fatesand) * 1000.0);
}

void CareerTally::add(const CareerResult& c) {
  ++careers;
  if (c.won) {
    ++won;
    runsToWin.add(c.runs);
    daysToWin.add(static_cast<int>(std::min<std::int64_t>(c.daysPlayed, INT32_MAX)));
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
  if (run < 1) return;
  const auto index = static_cast<std::size_t>(run - 1);
  if (index >= atRun.size()) {
    atRun.resize(index + 1, 0);
    balanceAtRunMilli.resize(index + 1, 0);
    gearAtRun.resize(index + 1, std::array<std::int64_t, kGearTracks>{});
  }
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

double CareerTally::perCareer(std::int64_t total) const {
  return careers == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(careers);
}

}  // namespace castaway::sim
