#include "app/launch/game_bootstrap.h"

#include <cstdlib>
#include <random>

#include "platform/reporting/analytics_sink.h"
#include "platform/save/default_save_store.h"
#include "platform/reporting/leaderboard_service.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace castaway {

std::string settingsOverridePath(const LaunchOptions& options) {
  if (!options.settingsFile.empty()) return options.settingsFile;
  const char* env = std::getenv("CASTAWAY_SETTINGS");
  return env != nullptr ? std::string(env) : std::string();
}

std::unique_ptr<GameContext> bootstrapGame(const LaunchOptions& options) {
  log::setLevel(options.logLevel);
  if (!options.dataDir.empty()) paths::setDataDirOverride(options.dataDir);
  const std::string dataDir = paths::dataDir();
  if (paths::ensureDir(dataDir)) {
    if (!log::attachFile(dataDir + "/castaway.log")) {
      log::warning("Cannot write the log file in ", dataDir);
    }
  } else {
    log::error("Cannot create the data directory ", dataDir, "; saves will not last");
  }

  GameContext::Services services;
  std::string why;
  const std::string shipped = paths::assetsDir() + "/settings.json";
  if (!services.settings.applyFile(shipped, &why)) log::error("Settings: ", why);
  if (const std::string extra = settingsOverridePath(options); !extra.empty()) {
    if (services.settings.applyFile(extra, &why)) {
      log::info("Settings overridden from ", extra);
    } else {
      log::error("Settings override ignored: ", why);
    }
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
  services.clock = std::make_unique<SystemClock>();
  services.seed = options.seed ? *options.seed : std::random_device{}();
  log::info("Castaway ", CASTAWAY_VERSION, ": data in ", dataDir);
  auto context = std::make_unique<GameContext>(std::move(services));
  if (!leaderboardError.empty()) {
    context->recordLoadFailure("leaderboards",
                               SaveError{leaderboardCode, "leaderboards.json", {}, {},
                                         leaderboardError});
  }
  return context;
}

}  // namespace castaway
