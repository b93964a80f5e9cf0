/*
 * Checks how RunTally folds finished runs into totals: deaths by cause with their earliest and
 * latest day, the other endings, and the merge of two partial tallies. The tests feed RunResult
 * values to add() and compare the public counters. The last one sends the same runs through one
 * tally and through two joined by merge(), and expects equal totals.
 */
#include "app/sim/lib/run_tally.h"

#include <gtest/gtest.h>

#include <vector>

namespace castaway::sim {
namespace {

RunResult death(int cause, int day) {
  RunResult r;
  r.end = RunEnd::death;
  r.cause = cause;
  r.day = day;
  // The day of death does not count as played: deaths on days 20, 7, 61 and 33 add 19 + 6 + 60 +
  // 32.
  r.daysPlayed = day - 1;
  return r;
}

TEST(RunTally, DeathsByCauseKeepTheirFirstAndLastDay) {
  RunTally t;
  for (const RunResult& r : {death(1, 20), death(1, 7), death(4, 61), death(1, 33)}) t.add(r);
  EXPECT_EQ(t.deaths[1].count, 3);
  EXPECT_EQ(t.deaths[1].minDay, 7);
  EXPECT_EQ(t.deaths[1].maxDay, 33);
  EXPECT_EQ(t.deaths[4].count, 1);
  EXPECT_EQ(t.deaths[4].minDay, 61);
  EXPECT_EQ(t.deaths[0].count, 0);
  EXPECT_EQ(t.deathDays.count(), 4);
  EXPECT_EQ(t.daysPlayed, 19 + 6 + 60 + 32);
}

TEST(RunTally, EndsOtherThanDeathAreCountedApart) {
  RunTally t;
  RunResult r;
  for (const RunEnd end :
       {RunEnd::victory, RunEnd::tradeOver, RunEnd::comboOver, RunEnd::capped, RunEnd::capped}) {
    r.end = end;
    t.add(r);
  }
  t.add(death(9, 3));  // not a cause the game knows
  EXPECT_EQ(t.victories, 1);
  EXPECT_EQ(t.tradeOver, 1);
  EXPECT_EQ(t.comboOver, 1);
  EXPECT_EQ(t.capped, 2);
  EXPECT_EQ(t.otherDeaths, 1);
  // A death of unknown cause is still a run: five other endings plus this one make 6.
  EXPECT_EQ(t.runs, 6);
}

TEST(RunTally, SplitAndMergedEqualsOneByOne) {
  std::vector<RunResult> runs;
  for (int i = 0; i < 40; ++i) {
    RunResult r = death(i % 5, 5 + (i * 7) % 50);
    r.ssrDrawn = i % 3;
    r.draws = 10 * i;
    r.finalMoney = i;
    r.ssrHeld = i % 4;
    r.fatesand = 0.1f * static_cast<float>(i) + 1.0f;
    runs.push_back(r);
  }
  RunTally whole, left, right;
  for (const RunResult& r : runs) whole.add(r);
  // Every third run goes left, so 14 and 26 runs are merged.
  for (std::size_t i = 0; i < runs.size(); ++i) (i % 3 == 0 ? left : right).add(runs[i]);
  right.merge(left);
  EXPECT_EQ(right.runs, whole.runs);
  EXPECT_EQ(right.fatesandMilli, whole.fatesandMilli);
  EXPECT_EQ(right.draws, whole.draws);
  for (std::size_t c = 0; c < whole.deaths.size(); ++c) {
    EXPECT_EQ(right.deaths[c].count, whole.deaths[c].count);
    EXPECT_EQ(right.deaths[c].minDay, whole.deaths[c].minDay);
    EXPECT_EQ(right.deaths[c].maxDay, whole.deaths[c].maxDay);
  }
  EXPECT_EQ(right.endDays.median(), whole.endDays.median());
  // The draws are 10 * (0 + ... + 39) = 7800, over 40 runs.
  EXPECT_DOUBLE_EQ(whole.perRun(whole.draws), 195.0);
}

}  // namespace
}  // namespace castaway::sim
