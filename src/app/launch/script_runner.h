#pragma once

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
// Taps go through the engine's hit testing as a player's would; waits let
// the engine's main loop run (virtual time jumps, a window's real time
// passes); dumps print to `out`.
class ScriptRunner {
 public:
  ScriptRunner(engine::Engine& engine, std::ostream& out);

  // Presses a button or flips a toggle at its centre. Fails when the node is
  // missing, not shown, not pressable, or covered by another that would
  // take the press.
  CommandResult tap(std::string_view path);
  CommandResult wait(double seconds);
  // The node's text, with its colour markup removed, holds `text`.
  CommandResult expect(std::string_view path, std::string_view text);
  // Shown: the node and every parent active (and none a template).
  CommandResult expectVisible(std::string_view path);
  CommandResult expectHidden(std::string_view path);
  // Prints the shown tree under the node (the root when empty) with names,
  // widgets and texts.
  CommandResult dump(std::string_view path = {});
  CommandResult shot(const std::string& file);
  // Switches panels through the screen manager, as a button would; fails
  // when no panel has that name (the current one has closed all the same).
  CommandResult show(std::string_view name);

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
};

// The shown tree under `node`, one node a line, indented by depth.
void dumpTree(const engine::Node& node, std::ostream& out);

}  // namespace castaway
