#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/sim/lib/career_tally.h"
#include "app/sim/lib/sim_options.h"

namespace castaway::sim {

// What `career` prints: the tally of all careers and how fast they were
// played.
struct CareerReport {
  CareerOptions options;
  int jobs = 1;
  double seconds = 0.0;  // wall time of the careers
  CareerTally tally;

  double daysPerSecond() const;
};

// "normal,combo100".
std::string modeList(const std::vector<SimMode>& modes);

// One JSON object, and the same for people, a few aligned lines.
nlohmann::ordered_json careerReportJson(const CareerReport& report);
std::string careerReportText(const CareerReport& report);

}  // namespace castaway::sim
