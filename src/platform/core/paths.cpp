/*
 * Settles which folder the game reads its assets from and which one it keeps its data in.
 * Environment variables are read again on every call, and an empty one counts as unset. The data
 * folder override lives in a function-local static that setDataDirOverride fills and dataDir asks
 * first.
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
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

}  // namespace

// With executable "/opt/x/bin/game" and installedRelative "../share/castaway", the joined path
// normalizes to "/opt/x/share/castaway".
std::string chooseAssetsDir(const char* fromEnv, const std::string& executable,
                            const std::string& installedRelative, const std::string& sourceTree) {
  if (fromEnv != nullptr && *fromEnv != '\0') return fromEnv;
  std::error_code ec;
  if (!executable.empty()) {
    const std::filesystem::path installed =
        (std::filesystem::path(executable).parent_path() / installedRelative).lexically_normal();
    // Passing ec picks the overloads that do not throw; a folder that cannot be looked at counts
    // as absent.
    if (std::filesystem::is_directory(installed, ec) ||
        !std::filesystem::is_directory(sourceTree, ec)) {
      return installed.string();
    }
  }
  return sourceTree;
}

std::string executablePath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::string assetsDir() {
  // The variable is read on every call (tests change it); the program and its
  // folders do not move while it runs, so the rest is looked up once.
  static const std::string found = chooseAssetsDir(
      nullptr, executablePath(), CASTAWAY_INSTALLED_ASSETS_DIR, CASTAWAY_DEFAULT_ASSETS_DIR);
  return envOr("CASTAWAY_ASSETS_DIR", found);
}

std::string dataDir() {
  if (!overrideDir().empty()) return overrideDir();
  const std::string fromEnv = envOr("CASTAWAY_DATA_DIR", "");
  if (!fromEnv.empty()) return fromEnv;
  const std::string xdg = envOr("XDG_DATA_HOME", "");
  if (!xdg.empty()) return xdg + "/castaway";
  // Without HOME this is "./.local/share/castaway", relative to the working directory.
  return envOr("HOME", ".") + "/.local/share/castaway";
}

void setDataDirOverride(std::string dir) {
  overrideDir() = std::move(dir);
}

bool ensureDir(const std::string& dir) {
  std::error_code ec;
  // The returned bool is ignored because it is also false when the folder was already there.
  std::filesystem::create_directories(dir, ec);
  return !ec && std::filesystem::is_directory(dir, ec);
}

}  // namespace castaway::paths
