#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/launch/script_command.h"
#include "platform/engine/engine.h"

namespace castaway {

// What one command found: it held, or why it did not.
struct CommandResult {
  bool held = true;
  std::string why;

  static CommandResult ok() { return {}; }
  static CommandResult fail(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return held; }
};

// Runs automation commands against a running game: the same commands as a
// script's lines (see script_command.h), as calls for end-to-end tests.
// Taps go through the engine's hit testing as a player's would, keys through
// its key events; waits let the engine's main loop run (virtual time jumps,
// a window's real time passes); dumps print to `out`. A "//name" path takes
// the topmost shown node of that name (Node::findOnTop).
class ScriptRunner {
 public:
  ScriptRunner(engine::Engine& engine, std::ostream& out);

  // Presses a button or flips a toggle at its centre. Fails when the node is
  // missing, not shown, not pressable, or covered by another that would
  // take the press.
  CommandResult tap(std::string_view path);
  // Drags a slider to `value` through the pointer input, as a finger would:
  // down on its handle's point, a few moves, up at the value's point. Fails
  // as tap does, or when the node has no slider or the value lies outside
  // its range; the slider then holds the value its step allows.
  CommandResult slide(std::string_view path, double value);
  CommandResult wait(double seconds);
  // Lets the game run, frame by frame, until no tween or sequence is left
  // and no animation fades or plays a state that ends (TimeSource::
  // isSettling); fails when something still moves after `seconds` of game
  // time. Delayed calls and looping states are not waited for.
  CommandResult waitIdle(double seconds = kWaitIdleSeconds);
  // Presses and releases a key through the engine's key events
  // (Engine::sendKey); fails for a name that is no key, or when no handler
  // took the press.
  CommandResult key(std::string_view name);
  // The node's text, with its colour markup removed, holds `text`.
  CommandResult expect(std::string_view path, std::string_view text);
  // The node's value bar or slider holds `value` (its value, not the filled
  // fraction), or its toggle is on (1) or off (0), give or take `tolerance`.
  CommandResult expectValue(std::string_view path, double value,
                            double tolerance = kValueTolerance);
  // Shown: the node and every parent active (and none a template).
  CommandResult expectVisible(std::string_view path);
  CommandResult expectHidden(std::string_view path);
  // The screen manager's current panel is the one whose root is `name`.
  CommandResult expectPanel(std::string_view name);
  // The sound manager was asked for the effect `clip` exactly `count` times
  // since this runner last checked that clip (or since it was made).
  CommandResult expectPlayed(std::string_view clip, int count);
  // Prints "panel NAME" (the current panel, "none" without one), then the
  // shown tree under the node (the root when empty) with names, widgets,
  // texts and bounds (see dumpTree).
  CommandResult dump(std::string_view path = {});
  CommandResult shot(const std::string& file);
  // Switches panels through the screen manager, as a button would; fails
  // when no panel has that name (the current one has closed all the same).
  CommandResult show(std::string_view name);
  // Drags the scroll view's content up by `distance` canvas units (down
  // when negative) through the engine's pointer input, as a player's drag
  // would, in strokes that stay inside the view, each held still before it
  // lets go so it glides no further; then lets any glide settle. The content
  // stops at its ends. Fails when the node is missing, hidden, no scroll
  // view, or covered where the drag would begin.
  CommandResult scroll(std::string_view path, float distance);

  // Runs `command`; a try holds whatever its command found, and a failure
  // of that command is logged as a note.
  CommandResult run(const ScriptCommand& command);
  // Runs a whole script; nothing when every command held, else the first
  // line that did not. A script with a line that cannot be read runs nothing.
  std::optional<ScriptFailure> runScript(std::string_view text);
  std::optional<ScriptFailure> runFile(const std::string& file);

 private:
  // The node at `path`, or null with the reason in `why`.
  engine::Node* find(std::string_view path, std::string& why) const;

  engine::Engine& engine_;
  std::ostream& out_;
  std::map<std::string, int, std::less<>> playedSeen_;  // effect requests already checked
};

// The shown tree under `node`, one node a line, indented by depth. Each line
// ends with the node's bounds on the canvas, " @x,y,w,h": the centre and the
// size, in canvas units with the origin at the canvas centre and y up (as
// Engine::tap takes them), rounded to a tenth. A tool can press a node by
// sending a real press at its centre.
void dumpTree(const engine::Node& node, std::ostream& out);
// What the dump command prints for `node`: the line "panel NAME" (the
// current panel, or none), then dumpTree's lines.
std::string dumpText(const engine::Node& node);

// The name of the screen manager's current panel; empty when there is no
// manager or no current panel.
std::string currentPanelName();

}  // namespace castaway
