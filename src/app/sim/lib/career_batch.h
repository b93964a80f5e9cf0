#pragma once

#include "app/sim/lib/career_report.h"
#include "app/sim/lib/parallel_runs.h"
#include "app/sim/lib/sim_options.h"

namespace castaway::sim {

// Plays the careers of `o` on its threads. Career number c has its own
// generator, seeded from the command's seed and c, and its own new
// profile, so the report is the same whatever --jobs is.
CareerReport playCareers(const CareerOptions& o, const ProgressFn& progress = {});

}  // namespace castaway::sim
