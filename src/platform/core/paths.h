#pragma once

#include <string>

// Where the game finds its assets and keeps its data.
namespace castaway::paths {

// The assets folder, the first of:
//  - $CASTAWAY_ASSETS_DIR when it is set and not empty;
//  - the installed assets beside the running program, share/castaway next to
//    its bin folder (where `make install` and the .deb put them), found from
//    the program's own location so a moved prefix still works;
//  - the assets folder of the source tree the game was built from (a build
//    tree's programs).
// When neither folder exists, the installed place is named (or the source
// tree's, for a program whose location is unknown), so the messages about
// missing files point where an installation would have them.
std::string assetsDir();

// The choice of assetsDir() with its inputs given: `fromEnv` the variable's
// value (null when unset), `executable` the running program's path (empty
// when unknown), `installedRelative` the assets folder relative to the
// program's folder, `sourceTree` the build's own assets folder.
std::string chooseAssetsDir(const char* fromEnv, const std::string& executable,
                            const std::string& installedRelative, const std::string& sourceTree);

// The running program's own path (Linux: /proc/self/exe), empty when the
// system does not say.
std::string executablePath();

// The data directory for saves and logs: the override if one was set
// (--data-dir), else $CASTAWAY_DATA_DIR, else $XDG_DATA_HOME/castaway, else
// ~/.local/share/castaway.
std::string dataDir();
void setDataDirOverride(std::string dir);

// Makes the folder and its parents; false when that fails.
bool ensureDir(const std::string& dir);

}  // namespace castaway::paths
