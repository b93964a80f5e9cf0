#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/lib/career_policies.h"
#include "app/sim/lib/gear_levels.h"
#include "app/sim/lib/sim_mode.h"

namespace castaway::sim {

// `castaway-sim draws`: the odds of one draw, expected against observed.
struct DrawsOptions {
  std::int64_t draws = 1'000'000;
  std::vector<std::string> talents;  // loaded as a saved list is; none by default
  GearLevels gear;
  std::uint64_t seed = 1;
  bool json = false;
};

// `castaway-sim runs`: whole runs played by a strategy.
struct RunsOptions {
  SimMode mode = SimMode::normal;
  std::int64_t runs = 10'000;
  std::string strategy = "cautious";
  GearLevels gear;
  std::uint64_t seed = 1;
  int jobs = 0;         // 0: one per core
  int maxDays = 1000;   // survive runs stop after the night that ends this day
  std::string svgPath;  // empty: no chart
  bool json = false;
};

// `castaway-sim career`: players who play run after run from a new profile
// until their first victory.
struct CareerOptions {
  std::int64_t careers = 1000;
  // The modes played in turn, one run each; a paid mode whose fee the
  // balance lacks is passed over for the next. A victory needs normal or hard.
  std::vector<SimMode> modes{SimMode::normal};
  std::string strategy = "cautious";
  GearLevels gear;  // at the start of every career
  GearPolicy gearPolicy = GearPolicy::cheapest;
  int reserve = 0;  // fatesand the gear policy leaves in the balance
  Resurrect resurrect = Resurrect::never;
  bool firstAidKit = true;        // the kit's video is watched whenever it is offered
  int fatesandVideos = 0;         // the fate gear screen's free videos watched each calendar day
  int runsPerDay = 1;             // runs started each calendar day
  std::int64_t maxRuns = 10'000;  // a career not won after this many runs stops
  std::uint64_t seed = 1;
  int jobs = 0;  // 0: one per core
  std::string svgPath;
  bool json = false;
};

enum class Command { help, version, draws, runs, career };

struct SimOptions {
  Command command = Command::help;
  DrawsOptions draws;
  RunsOptions runs;
  CareerOptions career;
};

// The outcome of reading the command line: options, or a message for the
// user (the tool then exits with code 2).
struct ParsedOptions {
  SimOptions options;
  std::string error;
  bool ok() const { return error.empty(); }
};

inline constexpr std::int64_t kMaxDraws = 10'000'000'000;
inline constexpr std::int64_t kMaxRuns = 1'000'000'000;
inline constexpr int kMaxJobs = 1024;
inline constexpr int kMaxMaxDays = 1'000'000;
inline constexpr std::int64_t kMaxCareers = 1'000'000;
inline constexpr std::int64_t kMaxCareerRuns = 100'000;
inline constexpr int kMaxRunsPerDay = 1000;
inline constexpr int kMaxFatesandVideos = 1000;
inline constexpr int kMaxReserve = 1'000'000;

ParsedOptions parseOptions(const std::vector<std::string_view>& args);

// The --help text, documenting every command and flag.
std::string helpText();

}  // namespace castaway::sim
