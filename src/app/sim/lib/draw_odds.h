#pragma once

#include "app/sim/lib/draws_report.h"
#include "app/sim/lib/sim_options.h"

namespace castaway::sim {

// Sets up a normal run on the current game with the given talents (taken as
// a saved list is) and gear, then draws the asked number of cards, with
// money, needs and mind topped up before each draw so that every draw
// happens and none is fatal, and counts what came.
DrawsReport measureDraws(const DrawsOptions& options);

}  // namespace castaway::sim
