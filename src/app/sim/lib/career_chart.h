#pragma once

#include <string>

#include "app/sim/lib/career_report.h"

namespace castaway::sim {

// An SVG chart of the careers: after each run, the mean fatesand balance
// and the mean level of each gear track of the careers still playing, and
// the share of careers won by then; drawn to the run that a tenth of the
// careers still reach.
std::string careerChartSvg(const CareerReport& report);

}  // namespace castaway::sim
