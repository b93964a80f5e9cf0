#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/sim/lib/gear_levels.h"
#include "app/sim/lib/run_tally.h"
#include "app/sim/lib/sim_mode.h"

namespace castaway::sim {

// What `runs` prints: the tally of all runs and how fast they were played.
struct RunsReport {
  SimMode mode = SimMode::normal;
  std::string strategy;
  std::uint64_t seed = 1;
  GearLevels gear;
  int maxDays = 0;  // survive mode's cap
  int jobs = 1;
  double seconds = 0.0;  // wall time of the runs
  RunTally tally;

  double runsPerSecond() const;
  double daysPerSecond() const;
};

nlohmann::ordered_json gearJson(const GearLevels& gear);

// One JSON object; keys that mean nothing in the report's mode are present
// all the same, so that readers need no case per mode.
nlohmann::ordered_json runsReportJson(const RunsReport& report);

// The same for people, a few aligned lines.
std::string runsReportText(const RunsReport& report);

}  // namespace castaway::sim
