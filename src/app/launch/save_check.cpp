/*
 * Checks that stored data can be read back by booting a second game and loading what the first one
 * left. Faults come from the boot, the loads and a comparison of the files set aside before and
 * after, and are gathered into one list.
 */
#include "app/launch/save_check.h"

#include <filesystem>
#include <system_error>

#include "app/launch/game_bootstrap.h"
#include "platform/core/paths.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "rules/mode_entry.h"

namespace castaway {

namespace fs = std::filesystem;

std::set<std::string> keptAsideFiles(const std::string& dataDir) {
  std::set<std::string> found;
  std::error_code ec;
  // The error_code forms end the walk instead of throwing, so a missing directory gives an empty
  // set.
  for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".kept") != std::string::npos || name.find(".damaged") != std::string::npos) {
      found.insert(fs::relative(it->path(), dataDir, ec).string());
    }
  }
  return found;
}

std::vector<std::string> reloadSaves(const LaunchOptions& options,
                                     const std::set<std::string>& keptBefore) {
  std::vector<std::string> problems;
  BootstrapResult boot = bootstrapGame(options);
  if (!boot.ok()) return {boot.refusal};
  {
    ScopedGame scope(*boot.context);
    // What the title and the screens load, in the order a start loads it.
    GData::init();
    GData::initMoney();
    FateGearData::fateData();
    AchievementMgr::instance();
    TotalTime::instance();
    for (const RunKind kind : kRunKinds) {
      // A mode without a saved run is no problem and is passed over.
      if (!hasSavedRun(kind)) continue;
      if (const SaveStatus loaded = continueRun(kind); !loaded) {
        // Recorded as a load failure too; named here with its mode.
        problems.push_back("the " + std::string(runKindName(kind)) +
                           " run: " + loaded.error().message());
      }
    }
    for (const LoadFailure& failure : boot.context->loadFailures()) {
      // Failed runs were listed above with their mode; without this they would appear twice.
      if (failure.what == "run") continue;
      problems.push_back(failure.what + ": " + failure.error.message());
    }
  }
  // Looked up after the loads, so that files set aside by them are found too.
  for (const std::string& file : keptAsideFiles(paths::dataDir())) {
    if (!keptBefore.contains(file)) problems.push_back("kept aside: " + file);
  }
  return problems;
}

}  // namespace castaway
