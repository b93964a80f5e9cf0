#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/sim/lib/run_result.h"
#include "app/sim/lib/run_tally.h"

namespace castaway::sim {

// Plays items (runs, careers) on one thread, on that thread's game; what
// it makes of them it keeps for its caller.
class ItemWorker {
 public:
  virtual ~ItemWorker() = default;
  // Plays item number `item` (0-based).
  virtual void play(std::int64_t item) = 0;
};

// Made on the worker's thread after its game is installed, with the
// thread's number (0 to jobs − 1).
using ItemWorkerFactory = std::function<std::unique_ptr<ItemWorker>(int thread)>;

// Plays runs on one thread, on that thread's game.
class RunWorker {
 public:
  virtual ~RunWorker() = default;
  // Plays run number `run` (0-based) to its end.
  virtual RunResult play(std::int64_t run) = 0;
};

// Made on the worker's thread after its game is installed, so that the
// worker may reach the game's managers as it is made.
using WorkerFactory = std::function<std::unique_ptr<RunWorker>()>;

// Called on the calling thread a few times a second: runs done so far and
// seconds since the start.
using ProgressFn = std::function<void(std::int64_t done, double seconds)>;

struct ParallelOutcome {
  RunTally tally;
  double seconds = 0.0;
};

// The threads that `jobs` asked for give `items` items: at least one, at
// most one per item.
int parallelJobs(std::int64_t items, int jobs);

// Plays items 0..items−1 on parallelJobs(items, jobs) threads, each with its
// own game (an in-memory store, a manual clock and its own random source)
// installed for as long as it works; items are handed out in small blocks.
// A worker's failure is thrown here once all have stopped. The wall time
// in seconds.
double playItemsInParallel(std::int64_t items, int jobs, const ItemWorkerFactory& makeWorker,
                           const ProgressFn& progress = {});

// Plays runs 0..runs−1 on `jobs` threads. Each thread has its own game (an
// in-memory store, a manual clock and its own random source) installed for
// as long as it works; runs are handed out in small blocks. The tally is the
// same whatever `jobs` is, as long as each run depends only on its number.
ParallelOutcome playInParallel(std::int64_t runs, int jobs, const WorkerFactory& makeWorker,
                               const ProgressFn& progress = {});

// The number of threads when none is asked for: one per core.
int defaultJobs();

}  // namespace castaway::sim
