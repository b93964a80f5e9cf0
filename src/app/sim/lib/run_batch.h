#pragma once

#include "app/sim/lib/parallel_runs.h"
#include "app/sim/lib/runs_report.h"
#include "app/sim/lib/sim_options.h"

namespace castaway::sim {

// Plays the runs that `runs` asks for on `options.jobs` threads (all cores
// when 0), run number n with the generator of runSeed(seed, n), and reports
// them. The report is the same for any number of threads, but for the
// timing fields.
RunsReport playRuns(const RunsOptions& options, const ProgressFn& progress = {});

}  // namespace castaway::sim
