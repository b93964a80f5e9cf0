/*
 * Checks that a batch gives the same report however many threads play it, and that the parallel
 * runner hands out each run once and passes failures on. The first tests go through playRuns with
 * real games; the last two give playInParallel small workers of their own, so that the sharing out
 * is tested without the rules.
 */
#include "app/sim/lib/run_batch.h"

#include <gtest/gtest.h>

#include "app/sim/lib/sim_mode.h"
#include "quiet_log.h"

namespace castaway::sim {
namespace {

// The report without the fields that measure the machine.
nlohmann::ordered_json withoutTiming(const RunsReport& report) {
  nlohmann::ordered_json j = runsReportJson(report);
  // Erasing a key that the report does not have does nothing, so the list may name more than the
  // JSON holds.
  for (const char* key : {"runsPerSecond", "daysPerSecond", "jobs", "seconds"}) j.erase(key);
  return j;
}

struct BatchCase {
  SimMode mode;
  const char* strategy;
};

class SameReportWhateverTheJobs : public ::testing::TestWithParam<BatchCase> {};

TEST_P(SameReportWhateverTheJobs, OneThreadAndEight) {
  const testing::QuietLog quiet;
  RunsOptions o;
  o.mode = GetParam().mode;
  o.strategy = GetParam().strategy;
  o.runs = 200;
  o.seed = 42;
  o.maxDays = 60;
  o.jobs = 1;
  const RunsReport one = playRuns(o);
  o.jobs = 8;
  const RunsReport eight = playRuns(o);
  // Makes sure the second batch really used eight threads; otherwise the comparison below would
  // prove little.
  EXPECT_EQ(eight.jobs, 8);
  EXPECT_EQ(one.tally.runs, 200);
  EXPECT_EQ(withoutTiming(one), withoutTiming(eight));
  // Two reports of nothing would be equal as well, so some days must have been played.
  EXPECT_GT(one.tally.daysPlayed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SameReportWhateverTheJobs,
    ::testing::Values(BatchCase{SimMode::normal, "cautious"}, BatchCase{SimMode::hard, "greedy"},
                      BatchCase{SimMode::trade, "cautious"}, BatchCase{SimMode::survive, "greedy"},
                      BatchCase{SimMode::combo100, "cautious"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) {
      // Googletest takes only letters, digits and underscores in these names, and each must be
      // unique within the suite.
      return std::string(modeName(info.param.mode)) + "_" + info.param.strategy;
    });

TEST(RunBatch, AnotherSeedPlaysOtherRuns) {
  const testing::QuietLog quiet;
  RunsOptions o;
  o.runs = 200;
  o.jobs = 2;
  o.seed = 1;
  const RunsReport a = playRuns(o);
  o.seed = 2;
  const RunsReport b = playRuns(o);
  EXPECT_NE(withoutTiming(a), withoutTiming(b));
}

TEST(RunBatch, MoreThreadsThanRunsUseOnePerRun) {
  const testing::QuietLog quiet;
  RunsOptions o;
  o.runs = 3;
  o.jobs = 16;
  const RunsReport r = playRuns(o);
  EXPECT_EQ(r.jobs, 3);
  EXPECT_EQ(r.tally.runs, 3);
}

TEST(ParallelRuns, EveryRunIsPlayedOnce) {
  // A worker that tallies its run number as the day, so the histogram shows
  // each number exactly once.
  class Numbered final : public RunWorker {
   public:
    RunResult play(std::int64_t run) override {
      RunResult r;
      r.end = RunEnd::capped;
      r.day = static_cast<int>(run);
      return r;
    }
  };
  // 1000 does not divide by 7, so the threads cannot all get equal shares. A run left out would
  // show as a 0 below and one played twice as a 2.
  const ParallelOutcome out = playInParallel(1000, 7, [] { return std::make_unique<Numbered>(); });
  ASSERT_EQ(out.tally.runs, 1000);
  for (int day = 0; day < 1000; ++day) ASSERT_EQ(out.tally.endDays.at(day), 1) << day;
}

TEST(ParallelRuns, AWorkerFailureReachesTheCaller) {
  class Failing final : public RunWorker {
   public:
    RunResult play(std::int64_t run) override {
      // Thrown on a worker's thread. An exception that leaves a std::thread's function ends the
      // program, so the runner has to catch it there and throw it again in the caller.
      if (run == 17) throw std::runtime_error("run 17 broke");
      return {};
    }
  };
  EXPECT_THROW(playInParallel(100, 4, [] { return std::make_unique<Failing>(); }),
               std::runtime_error);
}

}  // namespace
}  // namespace castaway::sim
