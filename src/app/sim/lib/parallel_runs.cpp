/*
 * Spreads numbered items over a set of threads, each of which builds its own game and worker and
 * then takes blocks of numbers from one shared counter until they run out. The calling thread
 * meanwhile wakes at intervals to report progress, then joins the threads and rethrows a failure
 * if there was one. Playing runs is a layer on top: each thread adds to its own tally without
 * locking, and the tallies are merged after the join.
 */
#include "app/sim/lib/parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "app/sim/lib/sim_game.h"

namespace castaway::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

}  // namespace

// The standard library may return 0 when it can't tell the number of cores; one thread is used
// then.
int defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// The upper bound is raised to at least 1 because clamp needs its low bound not to exceed its high
// one: 3 items with 8 jobs give 3, 0 items give 1.
int parallelJobs(std::int64_t items, int jobs) {
  return static_cast<int>(std::clamp<std::int64_t>(
      jobs, 1, std::max<std::int64_t>(std::max<std::int64_t>(items, 0), 1)));
}

double playItemsInParallel(std::int64_t items, int jobs, const ItemWorkerFactory& makeWorker,
                           const ProgressFn& progress) {
  items = std::max<std::int64_t>(items, 0);
  jobs = parallelJobs(items, jobs);
  // Blocks small enough to keep every thread busy to the end, large enough
  // that the shared counter is rarely touched.
  const std::int64_t block = std::clamp<std::int64_t>(items / (std::int64_t{jobs} * 64), 1, 256);

  std::atomic<std::int64_t> nextItem{0};
  std::atomic<std::int64_t> doneItems{0};
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(jobs));
  std::mutex mutex;
  std::condition_variable finished;
  int running = jobs;

  const SteadyClock::time_point start = SteadyClock::now();
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(jobs));
  for (int j = 0; j < jobs; ++j) {
    threads.emplace_back([&, j] {
      try {
        // Declared before the worker, so the worker is destroyed while its game still exists.
        const SimGame game;
        const std::unique_ptr<ItemWorker> worker = makeWorker(j);
        while (true) {
          const std::int64_t first = nextItem.fetch_add(block, std::memory_order_relaxed);
          if (first >= items) break;
          const std::int64_t last = std::min(first + block, items);
          for (std::int64_t item = first; item < last; ++item) worker->play(item);
          doneItems.fetch_add(last - first, std::memory_order_relaxed);
        }
      } catch (...) {
        failures[static_cast<std::size_t>(j)] = std::current_exception();
        nextItem.store(items);  // the others stop at their next block
      }
      const std::lock_guard lock(mutex);
      --running;
      finished.notify_all();
    });
  }

  {
    // The lock is dropped around the callback so that a finishing thread needn't wait for it;
    // `running` is checked again under the lock before the next wait.
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, std::chrono::milliseconds(200));
      if (running > 0 && progress) {
        lock.unlock();
        progress(doneItems.load(std::memory_order_relaxed), secondsSince(start));
        lock.lock();
      }
    }
  }
  for (std::thread& t : threads) t.join();
  const double seconds = secondsSince(start);
  // Read only after the joins, when no thread writes its slot any more. If several failed, the
  // lowest-numbered thread's exception is the one thrown.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return seconds;
}

namespace {

// A run worker's results tallied into its thread's tally.
class TallyingWorker final : public ItemWorker {
 public:
  TallyingWorker(std::unique_ptr<RunWorker> runs, RunTally& tally)
      : runs_(std::move(runs)), tally_(tally) {}
  void play(std::int64_t run) override { tally_.add(runs_->play(run)); }

 private:
  std::unique_ptr<RunWorker> runs_;
  RunTally& tally_;
};

}  // namespace

ParallelOutcome playInParallel(std::int64_t runs, int jobs, const WorkerFactory& makeWorker,
                               const ProgressFn& progress) {
  ParallelOutcome outcome;
  // Sized by the same parallelJobs call as the threads, and never resized, so each thread number
  // has a slot and the workers' references stay valid.
  std::vector<RunTally> tallies(static_cast<std::size_t>(parallelJobs(runs, jobs)));
  outcome.seconds = playItemsInParallel(
      runs, jobs,
      [&](int thread) {
        return std::make_unique<TallyingWorker>(makeWorker(),
                                                tallies[static_cast<std::size_t>(thread)]);
      },
      progress);
  for (const RunTally& t : tallies) outcome.tally.merge(t);
  return outcome;
}

}  // namespace castaway::sim
