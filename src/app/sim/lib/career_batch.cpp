/*
 * Spreads careers over threads, each with its own player and tally, then merges the tallies into
 * one report.
 */
#include "app/sim/lib/career_batch.h"

#include <memory>
#include <vector>

#include "app/sim/lib/career_player.h"
#include "app/sim/lib/run_seed.h"
#include "app/sim/lib/strategy_registry.h"

namespace castaway::sim {

namespace {

// One thread's player and its tally.
class Worker final : public ItemWorker {
 public:
  Worker(const CareerOptions& o, CareerTally& tally) : seed_(o.seed), player_(o), tally_(tally) {}

  // The seed comes from the career's number, so it does not matter which thread plays it.
  void play(std::int64_t career) override {
    tally_.add(player_.play(runSeed(seed_, static_cast<std::uint64_t>(career)), tally_));
  }

 private:
  std::uint64_t seed_;
  CareerPlayer player_;
  CareerTally& tally_;
};

}  // namespace

CareerReport playCareers(const CareerOptions& o, const ProgressFn& progress) {
  CareerReport report;
  report.options = o;
  report.jobs = parallelJobs(o.careers, o.jobs > 0 ? o.jobs : defaultJobs());
  // Returns a report with an empty tally.
  if (!isStrategyName(o.strategy)) return report;  // the options reject it first

  // Sized before the threads start, because workers keep references into it.
  std::vector<CareerTally> tallies(static_cast<std::size_t>(report.jobs));
  report.seconds = playItemsInParallel(
      o.careers, report.jobs,
      [&](int thread) {
        return std::make_unique<Worker>(o, tallies[static_cast<std::size_t>(thread)]);
      },
      progress);
  for (const CareerTally& t : tallies) report.tally.merge(t);
  // Done once, after all merges.
  report.tally.settle();
  return report;
}

}  // namespace castaway::sim
