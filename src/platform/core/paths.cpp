/*
 * Picks the assets and data folders afresh on each call, so a changed override or environment
 * variable counts from the next call.
 */
#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace castaway::paths {

namespace {

std::string& overrideDir() {
  static std::string dir;
  return dir;
}

std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

}  // namespace

std::string assetsDir() {
  return envOr("CASTAWAY_ASSETS_DIR", CASTAWAY_DEFAULT_ASSETS_DIR);
}

std::string dataDir() {
  // An empty override means none, so setting "" brings the environment back into play.
  if (!overrideDir().empty()) return overrideDir();
  const std::string fromEnv = envOr("CASTAWAY_DATA_DIR", "");
  if (!fromEnv.empty()) return fromEnv;
  const std::string xdg = envOr("XDG_DATA_HOME", "");
  if (!xdg.empty()) return xdg + "/castaway";
  return envOr("HOME", ".") + "/.local/share/castaway";
}

void setDataDirOverride(std::string dir) {
  overrideDir() = std::move(dir);
}

bool ensureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also returns false for a folder that already exists, so its result is not
  // used.
  return !ec && std::filesystem::is_directory(dir, ec);
}

}  // namespace castaway::paths
