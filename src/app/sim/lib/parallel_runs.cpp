/*
 * Spreads numbered runs over threads that claim blocks from a shared atomic counter until none are
 * left. Each thread adds to its own tally, so playing needs no lock; the mutex guards just the
 * count of running threads. The calling thread reports progress meanwhile, then joins the threads,
 * rethrows a failure if there was one, and merges the tallies.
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

#include "platform/context/game_context.h"

namespace castaway::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

}  // namespace

int defaultJobs() {
  // The library may return 0 when it cannot tell the number of cores.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

ParallelOutcome playInParallel(std::int64_t runs, int jobs, const WorkerFactory& makeWorker,
                               const ProgressFn& progress) {
  ParallelOutcome outcome;
  runs = std::max<std::int64_t>(runs, 0);
  // No more threads than runs, but at least one, so zero runs still start a thread that finds
  // nothing to do.
  jobs = static_cast<int>(std::clamp<std::int64_t>(jobs, 1, std::max<std::int64_t>(runs, 1)));
  // Blocks small enough to keep every thread busy to the end, large enough
  // that the shared counter is rarely touched.
  const std::int64_t block = std::clamp<std::int64_t>(runs / (std::int64_t{jobs} * 64), 1, 256);

  std::atomic<std::int64_t> nextRun{0};
  std::atomic<std::int64_t> doneRuns{0};
  std::vector<RunTally> tallies(static_cast<std::size_t>(jobs));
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
        GameContext context(memoryServices());
        // The game must be installed before makeWorker runs, and the worker, declared later, is
        // destroyed before the game is removed.
        ScopedGame scope(context);
        const std::unique_ptr<RunWorker> worker = makeWorker();
        RunTally& tally = tallies[static_cast<std::size_t>(j)];
        while (true) {
          // With 10000 runs on 4 threads a block is 10000 / 256 = 39 runs. Relaxed order suffices
          // because the counter hands out numbers and publishes no other data.
          const std::int64_t first = nextRun.fetch_add(block, std::memory_order_relaxed);
          if (first >= runs) break;
          const std::int64_t last = std::min(first + block, runs);
          for (std::int64_t run = first; run < last; ++run) tally.add(worker->play(run));
          doneRuns.fetch_add(last - first, std::memory_order_relaxed);
        }
      } catch (...) {
        // An exception leaving a thread function would end the program, so it is kept for the
        // caller.
        failures[static_cast<std::size_t>(j)] = std::current_exception();
        nextRun.store(runs);  // the others stop at their next block
      }
      const std::lock_guard lock(mutex);
      --running;
      finished.notify_all();
    });
  }

  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, std::chrono::milliseconds(200));
      if (running > 0 && progress) {
        // Unlocked during the callback so that a slow one does not hold up threads that are
        // finishing.
        lock.unlock();
        progress(doneRuns.load(std::memory_order_relaxed), secondsSince(start));
        lock.lock();
      }
    }
  }
  // Joining makes the threads' writes to tallies and failures visible here.
  for (std::thread& t : threads) t.join();
  outcome.seconds = secondsSince(start);
  for (const std::exception_ptr& failure : failures) {
    // With several failures, the one from the lowest thread index is thrown.
    if (failure) std::rethrow_exception(failure);
  }
  for (const RunTally& t : tallies) outcome.tally.merge(t);
  return outcome;
}

}  // namespace castaway::sim
