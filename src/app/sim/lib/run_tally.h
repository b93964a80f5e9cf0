#pragma once

#include <array>
#include <cstdint>

#include "app/sim/lib/day_histogram.h"
#include "app/sim/lib/run_result.h"

namespace castaway::sim {

// Deaths of one cause.
struct CauseTally {
  std::int64_t count = 0;
  int minDay = 0;  // meaningful when count > 0
  int maxDay = 0;
};

// The sum of many runs. Every field is a whole number (fatesand is kept in
// thousandths), so tallies made by different threads merge to the same
// result in any order and the report does not depend on --jobs.
struct RunTally {
  std::int64_t runs = 0;
  std::int64_t victories = 0;
  std::int64_t tradeOver = 0;
  std::int64_t comboOver = 0;
  std::int64_t capped = 0;
  std::int64_t otherDeaths = 0;  // a cause outside 0..4 (none in the game)
  std::array<CauseTally, kCauseCount> deaths{};
  DayHistogram endDays;    // every run, by its day when it ended
  DayHistogram deathDays;  // the deaths alone
  std::int64_t daysPlayed = 0;
  std::int64_t ssrDrawn = 0;
  std::int64_t draws = 0;
  std::int64_t finalMoney = 0;
  std::int64_t ssrHeld = 0;
  std::int64_t fatesandMilli = 0;

  void add(const RunResult& run);
  void merge(const RunTally& other);

  // Means over the runs (0 when there are none).
  double perRun(std::int64_t total) const;
  double fatesandPerRun() const;
};

}  // namespace castaway::sim
