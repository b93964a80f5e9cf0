#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace castaway::layercheck {

// One target whose sources are checked: its name, its folder (relative to
// the project root, "src/profile") and the targets it links directly.
struct Target {
  std::string name;
  std::string folder;
  std::vector<std::string> deps;
};

// The layer of each folder under src/ ("profile" -> 5), lowest 0.
struct Layers {
  std::map<std::string, int> rankOf;
};

// One thing the check found, as "file:line: message" (line 0: no line).
struct Finding {
  std::string file;
  int line = 0;
  std::string message;
  std::string text() const;
};

// The targets file that CMake writes: one target a line, its name, its
// folder and its direct dependencies, separated by spaces.
std::vector<Target> readTargets(std::istream& in);
// The layers file: one layer a line, lowest first; '#' starts a comment.
Layers readLayers(std::istream& in);

// Every include of a checked folder that points up or sideways across the
// layers, or at a library the target does not depend on, and every
// dependency that points up or sideways. `layersFile` names the layers file
// in the messages.
std::vector<Finding> check(const std::filesystem::path& root, const std::vector<Target>& targets,
                           const Layers& layers, const std::string& layersFile);

}  // namespace castaway::layercheck
