#include "app/launch/game_bootstrap.h"

#include <csignal>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/core/iso_time.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/reporting/analytics_sink.h"
#include "platform/reporting/leaderboard_service.h"
#include "platform/save/default_save_store.h"

namespace castaway {

// The file named in the options wins over the environment variable. An unset and an empty variable
// both give an empty string, which bootstrapGame takes as no override.
std::string settingsOverridePath(const LaunchOptions& options) {
  if (!options.settingsFile.empty()) return options.settingsFile;
  const char* env = std::getenv("CASTAWAY_SETTINGS");
  return env != nullptr ? std::string(env) : std::string();
}

namespace {

// Pass the reason without a final full stop, as the sentence goes on here. The promise about saves
// holds because the refusals come before makeDefaultSaveStore; keep new ones there too.
BootstrapResult refuse(std::string why) {
  BootstrapResult result;
  result.refusal = std::move(why) + ". The game did not start and touched no save.";
  return result;
}

void logWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) log::warning("Settings: ", w);
}

}  // namespace

BootstrapResult bootstrapGame(const LaunchOptions& options) {
  log::setLevel(options.logLevel);
  // A write past the file-size limit, or into a pipe nobody reads, fails
  // with an error that the saves and the log handle, instead of ending the
  // game in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);

  // Settings first: they hold the save passwords, and without them every
  // encrypted entry would read as tampered and be kept aside.
  GameContext::Services services;
  std::string why;
  std::vector<std::string> warnings;
  const std::string shipped = paths::assetsDir() + "/settings.json";
  if (!services.settings.applyFile(shipped, &why, &warnings)) {
    return refuse("The settings cannot be read (" + why + "); the file \"" + shipped +
                  "\" holds the save passwords, so the installation is broken");
  }
  logWarnings(warnings);
  const std::string extra = settingsOverridePath(options);
  if (!extra.empty()) {
    warnings.clear();
    if (services.settings.applyFile(extra, &why, &warnings)) {
      log::info("Settings overridden from ", extra);
    } else {
      log::error("Settings override ignored: ", why);
    }
    logWarnings(warnings);
  }
  if (const std::string missing = services.settings.missingPasswords(); !missing.empty()) {
    return refuse("The save password setting " + missing + " is empty after reading \"" + shipped +
                  "\"" + (extra.empty() ? "" : " and \"" + extra + "\"") +
                  "; the installation is broken");
  }

  if (options.dataDir.empty()) {
    const char* fromEnv = std::getenv("CASTAWAY_DATA_DIR");
    if (fromEnv != nullptr && *fromEnv == '\0') {
      return refuse("CASTAWAY_DATA_DIR is set but empty: name a folder, or unset it");
    }
  } else {
    paths::setDataDirOverride(options.dataDir);
  }
  const std::string dataDir = paths::dataDir();
  if (paths::ensureDir(dataDir)) {
    // One copy at a time: a second one would write its progress over the
    // first one's. It stops here, before it writes anything, the log too.
    DataDirLock::Taken lock = DataDirLock::take(dataDir);
    if (lock.outcome == DataDirLock::Outcome::busy) {
      BootstrapResult busy = refuse("Castaway is already running: " + lock.why +
                                    ". Close the other copy first, or give this one another "
                                    "folder with --data-dir");
      busy.anotherCopyRuns = true;
      return busy;
    }
    // A browser page logs to its console only: a log file in the data
    // directory would be copied to the page's storage after every save.
#ifndef __EMSCRIPTEN__
    if (!log::attachFile(dataDir + "/castaway.log", &why)) {
      log::warning("Cannot write the log file in ", dataDir, ": ", why);
    }
#endif
    if (lock.outcome == DataDirLock::Outcome::unavailable) {
      log::warning("The data directory cannot be locked (", lock.why,
                   "); a second copy of the game on it would not be stopped");
    }
    services.dataDirLock = std::move(lock.lock);
  } else {
    log::error("Cannot create the data directory ", dataDir, "; saves will not last");
  }

  auto localization = std::make_shared<Localization>();
  if (!localization->loadFile(paths::assetsDir() + "/loc/terms.csv", &why)) {
    log::error("Localisation table: ", why, "; texts show their keys");
  }
  services.localization = std::move(localization);

  services.store = makeDefaultSaveStore();
  auto leaderboards = std::make_shared<LeaderboardService>(dataDir + "/leaderboards.json");
  const std::string leaderboardError = leaderboards->loadError();
  const SaveErrorCode leaderboardCode =
      leaderboards->unread() ? SaveErrorCode::io : SaveErrorCode::damaged;
  services.leaderboards = std::move(leaderboards);
  services.analytics = std::make_shared<AnalyticsSink>(dataDir + "/analytics.jsonl");
  if (options.clock) {
    // A script's own day: the clock starts there and moves with the game.
    services.clock = std::make_unique<ManualClock>(*options.clock);
    log::info("Clock: starts at ", isoLocalTime(*options.clock));
  } else {
    services.clock = std::make_unique<SystemClock>(options.launchedAt);
  }
  services.seed = options.seed ? *options.seed : std::random_device{}();
  log::info("Castaway ", CASTAWAY_VERSION, ": data in ", dataDir, ", assets in ",
            paths::assetsDir());
  auto context = std::make_unique<GameContext>(std::move(services));
  if (!leaderboardError.empty()) {
    context->recordLoadFailure(
        "leaderboards", SaveError{leaderboardCode, "leaderboards.json", {}, {}, leaderboardError});
  }
  BootstrapResult result;
  result.context = std::move(context);
  return result;
}

}  // namespace castaway
