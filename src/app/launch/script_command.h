#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace castaway {

// One line of an automation script, read but not yet run.
//
//   tap PATH              press a button or flip a toggle
//   wait SECONDS          let the game run on
//   expect PATH TEXT…     the node's shown text, without markup, holds TEXT
//   expect-visible PATH   the node and every parent are active
//   expect-hidden PATH    the node or a parent is not
//   dump [PATH]           print the visible tree (from the root, or PATH)
//   shot FILE.png         save a screenshot
//   show NAME             switch panels through the screen manager
//
// Blank lines and lines starting with "#" are skipped. A PATH is a chain of
// node names from the root joined by "/"; one starting with "//" finds the
// first node of that name at any depth. A PATH or FILE with spaces is written
// in double quotes; so is a TEXT that must keep spaces at its ends.
enum class ScriptOp { tap, wait, expect, expectVisible, expectHidden, dump, shot, show };

struct ScriptCommand {
  ScriptOp op = ScriptOp::dump;
  int line = 0;          // 1-based line in the script
  std::string text;      // the line as written, without surrounding blanks
  std::string path;      // tap, expect*, dump
  std::string argument;  // expect: TEXT; shot: FILE; show: NAME
  double seconds = 0.0;  // wait
};

// Why a script stopped: its line, the command as written, and the reason.
struct ScriptFailure {
  int line = 0;
  std::string command;
  std::string why;

  // "line 4: expect //heading Records: shows "Castaway""
  std::string text() const;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptFailure> error;  // the first line that could not be read

  bool ok() const { return !error.has_value(); }
};

// Reads a whole script. A line that is not a command is an error naming the
// line; nothing of a script with such a line should run.
ParsedScript parseScript(std::string_view text);

std::string_view opName(ScriptOp op);

}  // namespace castaway
