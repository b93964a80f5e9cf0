#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace castaway {

// One line of an automation script, read but not yet run.
//
//   tap PATH                          press a button or flip a toggle
//   wait SECONDS                      let the game run on
//   wait-idle [SECONDS]               let it run until nothing moves
//   key NAME                          press a key, as the keyboard would
//   expect PATH TEXT…                 the node's shown text, without markup, holds TEXT
//   slide PATH VALUE                  drag a slider to a value
//   expect-value PATH NUMBER [TOL]    a bar's or slider's value, or a toggle's (1 on, 0 off)
//   expect-visible PATH               the node and every parent are active
//   expect-hidden PATH                the node or a parent is not
//   expect-panel NAME                 the screen manager's current panel
//   expect-played CLIP COUNT          an effect was asked for COUNT times since the last check
//   dump [PATH]                       print the visible tree (from the root, or PATH)
//   shot FILE.png                     save a screenshot
//   show NAME                         switch panels through the screen manager
//   try COMMAND                       run a command; its failure is only noted
//   scroll PATH DY                    drag a scroll view's content up by DY (down when negative)
//   fixture NAME ARGUMENT             test-only: put a state in place (script_fixtures.h)
//
// Blank lines and lines starting with "#" are skipped. A PATH is a chain of
// node names from the root joined by "/"; one starting with "//" finds the
// topmost shown node of that name at any depth. A PATH or FILE with spaces is
// written in double quotes; so is a TEXT that must keep spaces at its ends.
enum class ScriptOp {
  tap,
  slide,
  wait,
  waitIdle,
  key,
  expect,
  expectValue,
  expectVisible,
  expectHidden,
  expectPanel,
  expectPlayed,
  dump,
  shot,
  show,
  attempt,  // "try"
  scroll,
  fixture,
  mark,
};

// How long wait-idle waits at most when the line gives no time: longer than
// any movement of the game, short enough that a stuck one fails soon.
inline constexpr double kWaitIdleSeconds = 10.0;
// How far expect-value lets a value be from the number when the line gives
// no tolerance: bars hold floats, so an exact compare would be too strict.
inline constexpr double kValueTolerance = 0.001;

struct ScriptCommand {
  ScriptOp op = ScriptOp::dump;
  int line = 0;          // 1-based line in the script
  std::string text;      // the line as written, without surrounding blanks
  std::string path;      // tap, expect*, dump
  std::string argument;  // expect: TEXT; shot: FILE; show, expect-panel: NAME; key: NAME;
                         // fixture: NAME ARGUMENT
                         // expect-played: CLIP
  double seconds = 0.0;  // wait, wait-idle
  double value = 0.0;    // expect-value: NUMBER and TOLERANCE; slide: VALUE; expect-played: COUNT
  double tolerance = kValueTolerance;
  // try: the command it runs (never itself null for a try).
  std::shared_ptr<const ScriptCommand> attempt;
  float distance = 0.0f;  // scroll: DY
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
