#pragma once

#include <memory>
#include <string>

#include "app/launch/launch_options.h"
#include "platform/context/game_context.h"

namespace castaway {

// Makes the game's services from the command line and the environment:
// the data directory (created if missing) with its log file, the shipped
// settings with any override file, the localisation table, the save store
// on the device, the leaderboard and analytics files, and the seed.
// Problems are logged and met with a fallback; start-up never fails here.
std::unique_ptr<GameContext> bootstrapGame(const LaunchOptions& options);

// The settings override file: the flag, else $CASTAWAY_SETTINGS, else none.
std::string settingsOverridePath(const LaunchOptions& options);

}  // namespace castaway
