#pragma once

#include <string>

#include "app/sim/lib/runs_report.h"

namespace castaway::sim {

// One SVG picture that a browser shows: on the left the share of castaways
// still alive by day (a run that ended without dying counts as alive), on
// the right the deaths by cause as bars.
std::string survivalChartSvg(const RunsReport& report);

}  // namespace castaway::sim
