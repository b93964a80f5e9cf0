#pragma once

#include <string>

// Where the game finds its assets and keeps its data.
namespace castaway::paths {

// The assets folder: $CASTAWAY_ASSETS_DIR, else the folder the game was built from.
std::string assetsDir();

// The data directory for saves and logs: the override if one was set
// (--data-dir), else $CASTAWAY_DATA_DIR, else $XDG_DATA_HOME/castaway, else
// ~/.local/share/castaway.
std::string dataDir();
void setDataDirOverride(std::string dir);

// Makes the folder and its parents; false when that fails.
bool ensureDir(const std::string& dir);

}  // namespace castaway::paths
