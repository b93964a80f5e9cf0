/*
 * Sums run results into totals that stay whole numbers. Each finished run goes in through add,
 * which counts how it ended and adds its figures; tallies filled separately are joined with merge,
 * and the means are worked out only when asked for. Since the scalar fields see nothing but
 * integer sums, minima and maxima, the order of joining does not change them.
 */
#include "app/sim/lib/run_tally.h"

#include <algorithm>
#include <cmath>

namespace castaway::sim {

namespace {

// An empty side must be skipped, as its days are zero placeholders: joining days 12 to 40 with an
// empty tally through std::min would give a first day of 0.
void mergeCause(CauseTally& into, const CauseTally& from) {
  if (from.count == 0) return;
  if (into.count == 0) {
    into = from;
    return;
  }
  into.count += from.count;
  into.minDay = std::min(into.minDay, from.minDay);
  into.maxDay = std::max(into.maxDay, from.maxDay);
}

}  // namespace

void RunTally::add(const RunResult& run) {
  ++runs;
  switch (run.end) {
    case RunEnd::death:
      if (run.cause >= 0 && run.cause < kCauseCount) {
        mergeCause(deaths[static_cast<std::size_t>(run.cause)], CauseTally{1, run.day, run.day});
      } else {
        ++otherDeaths;
      }
      deathDays.add(run.day);
      break;
    case RunEnd::victory:
      ++victories;
      break;
    case RunEnd::tradeOver:
      ++tradeOver;
      break;
    case RunEnd::comboOver:
      ++comboOver;
      break;
    case RunEnd::capped:
      ++capped;
      break;
  }
  endDays.add(run.day);
  daysPlayed += run.daysPlayed;
  ssrDrawn += run.ssrDrawn;
  draws += run.draws;
  finalMoney += run.finalMoney;
  ssrHeld += run.ssrHeld;
  // Rounding happens once per run, before the sum: 0.5 and 0.25 add 500 and 250, and
  // fatesandPerRun turns 750 over 2 runs into 0.375.
  fatesandMilli += std::llround(static_cast<double>(run.fatesand) * 1000.0);
}

void RunTally::merge(const RunTally& other) {
  runs += other.runs;
  victories += other.victories;
  tradeOver += other.tradeOver;
  comboOver += other.comboOver;
  capped += other.capped;
  otherDeaths += other.otherDeaths;
  for (std::size_t i = 0; i < deaths.size(); ++i) mergeCause(deaths[i], other.deaths[i]);
  endDays.merge(other.endDays);
  deathDays.merge(other.deathDays);
  daysPlayed += other.daysPlayed;
  ssrDrawn += other.ssrDrawn;
  draws += other.draws;
  finalMoney += other.finalMoney;
  ssrHeld += other.ssrHeld;
  fatesandMilli += other.fatesandMilli;
}

double RunTally::perRun(std::int64_t total) const {
  return runs == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(runs);
}

double RunTally::fatesandPerRun() const {
  return perRun(fatesandMilli) / 1000.0;
}

}  // namespace castaway::sim
