/*
 * Reads the text files that describe targets, layers and home rules, and checks the code on disk
 * against them, handing back findings as data and printing nothing. check() first judges the
 * declared dependencies, then scans each target's own files: a quoted include is resolved to a
 * file, and that file's folder is compared with the target's by rank and by declared dependency.
 * checkHomes() knows nothing of layers and goes over whole subtrees of src/ with one rule at a
 * time. Both match single lines of text, without preprocessing them.
 */
#include "layer_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <istream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace castaway::layercheck {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSrc = "src/";

// Cuts the line at the first '#' and splits the rest on white space. Without a '#', find() gives
// npos and substr() keeps the whole line. A line that is blank or only a comment gives an empty
// list, which the readers pass over.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The layer of a folder of the project ("src/rules"), if it has one.
std::optional<int> rankOf(const Layers& layers, const std::string& folder) {
  // Folders outside src/, such as tests/support, have no rank, so the layer rules leave them
  // alone. The lookup takes the whole path after src/: "src/screens/run" needs an entry
  // "screens/run", and one for "screens" does not cover it.
  if (!folder.starts_with(kSrc)) return std::nullopt;
  const auto it = layers.rankOf.find(folder.substr(kSrc.size()));
  if (it == layers.rankOf.end()) return std::nullopt;
  return it->second;
}

// Where an include in quotes is found: beside the including file, then in
// src/ and tests/ as the targets' include folders say. Relative to the
// root, with '/' separators; nullopt when it is nowhere (the compiler will
// say so).
std::optional<std::string> resolve(const fs::path& root, const fs::path& fileDir,
                                   const std::string& include) {
  for (const fs::path& base : {fileDir, root / "src", root / "tests"}) {
    // Folding away ".." matters because folders are later compared as strings: "../core/log.h"
    // included from src/save must come out as src/core/log.h. The first hit wins, so a file beside
    // the includer hides one of the same name further on.
    const fs::path candidate = (base / include).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      return candidate.lexically_relative(root).generic_string();
    }
  }
  return std::nullopt;
}

// The sources and headers of a folder (and with `below`, of every folder
// under it), in order.
std::vector<fs::path> codeFiles(const fs::path& dir, bool below) {
  std::vector<fs::path> files;
  const auto take = [&](const fs::directory_entry& e) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
  };
  std::error_code ec;
  if (below) {
    // The error code takes the place of exceptions here: a folder that is missing ends the walk at
    // once, and the caller gets an empty list.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      take(*it);
    }
  } else {
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) take(e);
  }
  // Directory iteration has no specified order; sorting keeps the findings in the same order from
  // run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// "src/core/log.h" gives "src/core"; a file directly in the root gives an empty string.
std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Reports a direction between two ranked folders that is not downward.
std::optional<std::string> crossing(const Layers& layers, const std::string& from,
                                    const std::string& to) {
  const std::optional<int> a = rankOf(layers, from);
  const std::optional<int> b = rankOf(layers, to);
  // Ranks grow upward, so only a smaller rank on the far side is downward. A folder without a rank
  // on either side is no crossing. Equal ranks count as sideways, and that includes a folder
  // compared with itself, so the include scan must skip its own folder before it asks.
  if (!a || !b || *b < *a) return std::nullopt;
  return *b == *a ? "on the same layer as " + from : "a higher layer than " + from;
}

}  // namespace

std::string Finding::text() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::vector<Target> readTargets(std::istream& in) {
  std::vector<Target> out;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> w = words(line);
    // A target needs at least a name and a folder; shorter lines are skipped without a report.
    // This also keeps begin() + 2 below within the list, where exactly two words mean no
    // dependencies.
    if (w.size() < 2) continue;
    Target t{w[0], w[1], {}};
    t.deps.assign(w.begin() + 2, w.end());
    out.push_back(std::move(t));
  }
  return out;
}

Layers readLayers(std::istream& in) {
  Layers layers;
  int rank = 0;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    // Folders on one line share a rank, and blank or comment lines use none up: "core" followed by
    // "save loc" gives core 0, and save and loc 1. A folder listed twice keeps the later rank.
    for (const std::string& folder : w) layers.rankOf[folder] = rank;
    ++rank;
  }
  return layers;
}

std::vector<Finding> check(const fs::path& root, const std::vector<Target>& targets,
                           const Layers& layers, const std::string& layersFile) {
  std::vector<Finding> findings;
  // The pointers lead into `targets`, which must stay unchanged while this map is in use. If two
  // targets share a name or a folder, the later one wins in the map concerned.
  std::map<std::string, const Target*> byName;
  std::map<std::string, std::string> ownerOfFolder;
  for (const Target& t : targets) {
    byName[t.name] = &t;
    ownerOfFolder[t.folder] = t.name;
  }

  // Every library of the game has a layer, and depends only downward.
  for (const Target& t : targets) {
    if (t.folder.starts_with(kSrc) && !rankOf(layers, t.folder)) {
      findings.push_back({t.folder, 0, t.name + " is on no line of " + layersFile});
    }
    for (const std::string& dep : t.deps) {
      const auto it = byName.find(dep);
      // A dependency that is not itself in the targets list has no known folder, so there is
      // nothing to rank.
      if (it == byName.end()) continue;
      if (const auto why = crossing(layers, t.folder, it->second->folder)) {
        findings.push_back({t.folder, 0,
                            t.name + " depends on " + dep + " in " + it->second->folder + ", " +
                                *why + " (" + layersFile + ")"});
      }
    }
  }

  // Captures the path between the quotes. Includes in angle brackets do not match and are never
  // judged.
  static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const Target& t : targets) {
    // The folders this target may include from: its own and those of every
    // library it reaches through its dependencies.
    std::set<std::string> allowed{t.folder};
    std::vector<std::string> todo(t.deps.begin(), t.deps.end());
    std::set<std::string> seen;
    while (!todo.empty()) {
      const std::string name = todo.back();
      todo.pop_back();
      const auto it = byName.find(name);
      // `seen` keeps a library that is reached by two ways, or through a cycle, from being
      // expanded again, so the walk ends. With profile linking save and save linking core, profile
      // may include from all three folders.
      if (it == byName.end() || !seen.insert(name).second) continue;
      allowed.insert(it->second->folder);
      todo.insert(todo.end(), it->second->deps.begin(), it->second->deps.end());
    }

    // Only files directly in the folder are scanned; a subfolder is checked when a target of its
    // own names it.
    for (const fs::path& file : codeFiles(root / t.folder, false)) {
      const std::string name = file.lexically_relative(root).generic_string();
      std::ifstream in(file);
      int lineNo = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, includeLine)) continue;
        const std::string include = m[1];
        const std::optional<std::string> found = resolve(root, file.parent_path(), include);
        if (!found) continue;
        const std::string folder = folderOf(*found);
        if (folder == t.folder) continue;
        const std::string quoted = "\"" + include + "\"";
        // Direction is judged first, so an upward or sideways include is reported as such even
        // when the target declares the library. The dependency test sees only what the layers let
        // through, and an include therefore gives at most one finding.
        if (const auto why = crossing(layers, t.folder, folder)) {
          findings.push_back(
              {name, lineNo, quoted + " is in " + folder + ", " + *why + " (" + layersFile + ")"});
        } else if (allowed.count(folder) == 0) {
          const auto owner = ownerOfFolder.find(folder);
          findings.push_back({name, lineNo,
                              owner == ownerOfFolder.end()
                                  ? quoted + " is in " + folder + ", which is in no library"
                                  : quoted + " is in " + folder + " (" + owner->second +
                                        "), which " + t.name +
                                        " does not depend on (DEPS in its CMakeLists)"});
        }
      }
    }
  }
  return findings;
}

std::vector<HomeRule> readHomes(std::istream& in, std::vector<std::string>& errors) {
  std::vector<HomeRule> rules;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    HomeRule rule;
    rule.folder = w[0];
    const std::string kind = w.size() > 1 ? w[1] : std::string();
    if (kind == "never-includes") {
      rule.kind = HomeRule::Kind::neverIncludes;
    } else if (kind == "defines-no-constant-named") {
      rule.kind = HomeRule::Kind::definesNoConstantNamed;
    } else {
      // A faulty line is noted and left out, and reading goes on, so one pass collects the errors
      // of the whole file. A line with only a folder arrives here with an empty kind.
      errors.push_back("line " + std::to_string(lineNo) + ": \"" + kind +
                       "\" is no rule (never-includes, defines-no-constant-named)");
      continue;
    }
    // After "except-ending" the remaining words go to the second list: "nights bonus except-ending
    // delay" gives words {nights, bonus} and exceptEnding {delay}. In a never-includes rule the
    // same word is an ordinary path.
    bool exceptions = false;
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (rule.kind == HomeRule::Kind::definesNoConstantNamed && w[i] == "except-ending") {
        exceptions = true;
      } else {
        (exceptions ? rule.exceptEnding : rule.words).push_back(w[i]);
      }
    }
    // Exceptions alone do not make a rule: with no words before "except-ending" there is nothing
    // to forbid.
    if (rule.words.empty()) {
      errors.push_back("line " + std::to_string(lineNo) + ": the rule names nothing");
      continue;
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

std::vector<std::string> nameWords(const std::string& name) {
  std::vector<std::string> out;
  std::string word;
  // Dropping empty words lets leading, doubled and trailing underscores pass without leaving
  // blanks in the list.
  const auto flush = [&] {
    if (!word.empty()) out.push_back(word);
    word.clear();
  };
  // A leading "k" before a capital is the house's mark of a constant.
  const std::size_t start =
      name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1])) ? 1
                                                                                             : 0;
  for (std::size_t i = start; i < name.size(); ++i) {
    // The <cctype> functions are undefined for negative values, which a plain char can hold, hence
    // the cast.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '_') {
      flush();
      continue;
    }
    // A capital starts a word after a small letter, or ends an acronym
    // when a small letter follows it ("HPBar": "hp", "bar").
    const bool upper = std::isupper(c) != 0;
    const bool afterLower = i > start && std::islower(static_cast<unsigned char>(name[i - 1]));
    // In "kHPBar" the P follows a capital but a capital comes after it, so it stays with the H;
    // the B has P before it and a small letter after it, so "hp" is closed there.
    const bool endsAcronym = i > start && std::isupper(static_cast<unsigned char>(name[i - 1])) &&
                             i + 1 < name.size() &&
                             std::islower(static_cast<unsigned char>(name[i + 1]));
    // A digit is neither small nor capital, so a capital after one does not start a word:
    // "kMax2Size" gives "max2size".
    if (upper && (afterLower || endsAcronym)) flush();
    word.push_back(static_cast<char>(std::tolower(c)));
  }
  flush();
  return out;
}

std::vector<Finding> checkHomes(const fs::path& root, const std::vector<HomeRule>& rules,
                                const std::string& homesFile) {
  std::vector<Finding> findings;
  static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
  // A numeric constant: constexpr, then a number's type, then the name.
  static const std::regex constantLine(
      R"re(\bconstexpr\s+(?:static\s+)?(?:const\s+)?(?:std::)?(?:u?int(?:8|16|32|64)?_t|int|long|short|unsigned|float|double|size_t)\s+(\w+)\s*[={])re");
  for (const HomeRule& rule : rules) {
    const std::vector<fs::path> files = codeFiles(root / "src" / rule.folder, true);
    // The list is also empty when the folder does not exist, so a renamed or misspelt folder shows
    // up as a finding instead of a rule that quietly passes.
    if (files.empty()) {
      findings.push_back({homesFile, 0, "src/" + rule.folder + " holds no code to check"});
      continue;
    }
    for (const fs::path& file : files) {
      const std::string name = file.lexically_relative(root).generic_string();
      std::ifstream in(file);
      int lineNo = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::smatch m;
        if (rule.kind == HomeRule::Kind::neverIncludes) {
          if (!std::regex_search(line, m, includeLine)) continue;
          const std::string include = m[1];
          for (const std::string& banned : rule.words) {
            // The include is compared as written, without resolving it. The added "/" makes a
            // folder match whole: "platform/reporting" bans "platform/reporting/sink.h" but not
            // "platform/reportingly.h".
            if (include == banned || include.starts_with(banned + "/")) {
              findings.push_back({name, lineNo,
                                  "\"" + include + "\": src/" + rule.folder + " never includes " +
                                      banned + " (" + homesFile + ")"});
            }
          }
          continue;
        }
        // The search stops at the first match, so one constant is looked at per line.
        if (!std::regex_search(line, m, constantLine)) continue;
        const std::string constant = m[1];
        const std::vector<std::string> parts = nameWords(constant);
        // A name made only of underscores has no words, and back() below needs at least one.
        if (parts.empty()) continue;
        const auto listed = [](const std::vector<std::string>& list, const std::string& w) {
          return std::find(list.begin(), list.end(), w) != list.end();
        };
        // Only the last word excuses a name. With "bonus" banned and "delay" excepted,
        // kDailyBonusDelay passes but kDelayBonus is reported.
        if (listed(rule.exceptEnding, parts.back())) continue;
        for (const std::string& part : parts) {
          if (!listed(rule.words, part)) continue;
          findings.push_back({name, lineNo,
                              constant + " reads as a rule's constant (\"" + part + "\"); src/" +
                                  rule.folder + " defines none: it belongs with the rules (" +
                                  homesFile + ")"});
          // One finding per constant is enough, even when several of its words are listed.
          break;
        }
      }
    }
  }
  return findings;
}

}  // namespace castaway::layercheck
