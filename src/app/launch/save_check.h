#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/launch/launch_options.h"

namespace castaway {

// The files kept aside in a data directory and below it: the save
// library's "<name>.kept-…" and "<name>.damaged-…", and the leaderboards'
// "<name>.damaged". Paths relative to the directory.
std::set<std::string> keptAsideFiles(const std::string& dataDir);

// Starts the game's services again on the data directory of `options`, as
// the next start of the game would, and loads all it keeps: the profile
// (statistics, fatesand, fate gear, achievements, play time), the
// leaderboards and every saved run. Returns what went wrong, one line each:
// what could not be loaded, and each file kept aside that is not in
// `keptBefore`. Empty when everything loads. Runs on this thread with a
// game of its own, which it leaves before returning.
std::vector<std::string> reloadSaves(const LaunchOptions& options,
                                     const std::set<std::string>& keptBefore);

}  // namespace castaway
