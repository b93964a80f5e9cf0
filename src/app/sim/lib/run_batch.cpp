/*
 * Connects the options to the thread pool: it copies the settings into the report, has a Worker
 * built on each thread, and adds the merged tally and the time.
 */
#include "app/sim/lib/run_batch.h"

#include <memory>

#include "app/sim/lib/run_loop.h"
#include "app/sim/lib/run_seed.h"
#include "app/sim/lib/strategy_registry.h"

namespace castaway::sim {

namespace {

// One thread's player: its own strategy object and run loop.
class Worker final : public RunWorker {
 public:
  // player_ is built from *strategy_, so strategy_ must stay declared before it.
  explicit Worker(const RunsOptions& o)
      : seed_(o.seed),
        strategy_(makeStrategy(o.strategy)),
        player_(RunSetup{o.mode, o.maxDays, o.gear}, *strategy_) {}

  RunResult play(std::int64_t run) override {
    // The seed depends on the run number alone, so it does not matter which thread plays the run.
    return player_.play(runSeed(seed_, static_cast<std::uint64_t>(run)));
  }

 private:
  std::uint64_t seed_;
  std::unique_ptr<Strategy> strategy_;
  RunPlayer player_;
};

}  // namespace

RunsReport playRuns(const RunsOptions& o, const ProgressFn& progress) {
  RunsReport report;
  report.mode = o.mode;
  report.strategy = o.strategy;
  report.seed = o.seed;
  report.gear = o.gear;
  report.maxDays = o.maxDays;
  report.jobs = o.jobs > 0 ? o.jobs : defaultJobs();
  // Keeps the reported thread count in line with what playInParallel uses when runs are few.
  if (report.jobs > o.runs) report.jobs = static_cast<int>(o.runs);
  if (!isStrategyName(o.strategy)) return report;  // the options reject it first

  const ParallelOutcome outcome = playInParallel(
      o.runs, report.jobs, [&] { return std::make_unique<Worker>(o); }, progress);
  report.tally = outcome.tally;
  report.seconds = outcome.seconds;
  return report;
}

}  // namespace castaway::sim
