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

// A rule of where a kind of code lives, beyond the layers: the folders it
// binds (a folder under src/ and everything below it) may not include
// certain headers, or may not define numeric constants named as rules are.
struct HomeRule {
  enum class Kind { neverIncludes, definesNoConstantNamed };
  std::string folder;  // under src/: "rules", "screens"
  Kind kind = Kind::neverIncludes;
  // neverIncludes: headers ("profile/achievement_mgr.h") or folders
  // ("platform/reporting") as an include names them.
  // definesNoConstantNamed: the words of a rule's constant ("fee", "bonus").
  std::vector<std::string> words;
  // definesNoConstantNamed: a name whose last word is one of these is a
  // moment or a length of time, which is the folder's own ("delay").
  std::vector<std::string> exceptEnding;
};

// The homes file: one rule a line, '#' starts a comment:
//   FOLDER never-includes PATH...
//   FOLDER defines-no-constant-named WORD... [except-ending WORD...]
// A line that reads as neither is reported by checkHomes.
std::vector<HomeRule> readHomes(std::istream& in, std::vector<std::string>& errors);

// The words of a constant's name, lower case: "kDailyBonusBase" and
// "DAILY_BONUS_BASE" both give "daily", "bonus", "base".
std::vector<std::string> nameWords(const std::string& name);

// Every include and every constant that breaks a home rule, by file and
// line. `homesFile` names the homes file in the messages.
std::vector<Finding> checkHomes(const std::filesystem::path& root,
                                const std::vector<HomeRule>& rules, const std::string& homesFile);

// Every include of a checked folder that points up or sideways across the
// layers, or at a library the target does not depend on, and every
// dependency that points up or sideways. `layersFile` names the layers file
// in the messages.
std::vector<Finding> check(const std::filesystem::path& root, const std::vector<Target>& targets,
                           const Layers& layers, const std::string& layersFile);

}  // namespace castaway::layercheck
