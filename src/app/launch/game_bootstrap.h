#pragma once

#include <memory>
#include <string>

#include "app/launch/launch_options.h"
#include "platform/context/game_context.h"

namespace castaway {

// What start-up gave: the game, or why it must not start.
struct BootstrapResult {
  std::unique_ptr<GameContext> context;  // null when the game must not start
  std::string refusal;                   // why not, naming the file or setting
  bool anotherCopyRuns = false;          // refused: another copy holds the data directory

  bool ok() const { return context != nullptr; }
};

// Makes the game's services from the command line and the environment:
// the shipped settings with any override file, the data directory (created
// if missing) with its log file, the localisation table, the save store on
// the device, the leaderboard and analytics files, and the seed.
//
// A broken installation stops here, before anything in the data directory
// is touched: shipped settings that are missing or cannot be read, or save
// passwords that are empty after the override (the game would read every
// encrypted entry as tampered), or a data directory named by an empty
// CASTAWAY_DATA_DIR. Another copy of the game holding the data directory
// (DataDirLock) stops it too, before it writes anything there. Other
// problems are logged and met with a fallback.
BootstrapResult bootstrapGame(const LaunchOptions& options);

// The settings override file: the flag, else $CASTAWAY_SETTINGS, else none.
std::string settingsOverridePath(const LaunchOptions& options);

}  // namespace castaway
