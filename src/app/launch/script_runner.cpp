#include "app/launch/script_runner.h"

#include <fstream>
#include <sstream>

#include "platform/engine/hit_test.h"
#include "platform/engine/press.h"
#include "platform/engine/rich_text.h"
#include "platform/core/log.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {

// The node's path as a script writes it: from the root, which is not named.
std::string pathOf(const engine::Node& node) {
  std::string out;
  for (const engine::Node* n = &node; n != nullptr && n->parent() != nullptr; n = n->parent()) {
    out = out.empty() ? n->name() : n->name() + "/" + out;
  }
  return out;
}

bool shown(const engine::Node& node) {
  for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
    if (!n->active() || n->isTemplate()) return false;
  }
  return true;
}

void dumpNode(const engine::Node& node, int depth, std::ostream& out) {
  if (!node.active() || node.isTemplate()) return;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node.name();
  if (const engine::Button* button = node.button()) {
    out << (button->pressable ? " [button]" : " [button, not pressable]");
  }
  if (const engine::Toggle* toggle = node.toggle()) {
    out << (toggle->value ? " [toggle on]" : " [toggle off]");
  }
  if (const engine::ValueBar* bar = node.bar()) out << " [bar " << bar->value << "]";
  if (const engine::ImageWidget* image = node.image();
      image != nullptr && !image->picture.empty()) {
    out << " [picture " << image->picture << "]";
  }
  if (const engine::TextWidget* text = node.text()) {
    std::string plain = engine::plainText(text->text);
    for (std::size_t at = plain.find('\n'); at != std::string::npos; at = plain.find('\n', at)) {
      plain.replace(at, 1, "\\n");
    }
    out << " \"" << plain << "\"";
  }
  out << '\n';
  for (const engine::Node* child : node.children()) dumpNode(*child, depth + 1, out);
}

}  // namespace

void dumpTree(const engine::Node& node, std::ostream& out) {
  dumpNode(node, 0, out);
}

ScriptRunner::ScriptRunner(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out) {}

engine::Node* ScriptRunner::find(std::string_view path, std::string& why) const {
  engine::PathError error;
  engine::Node* node = engine_.scene().root().find(path, error);
  if (node == nullptr) why = "no node at \"" + std::string(path) + "\" (" + error.message() + ")";
  return node;
}

CommandResult ScriptRunner::tap(std::string_view path) {
  std::string why;
  engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  if (!shown(*node)) return CommandResult::fail(pathOf(*node) + " is not shown");
  if (!engine::canPress(*node)) {
    return CommandResult::fail(pathOf(*node) +
                               " cannot be pressed (no pressable button or toggle)");
  }
  const engine::Rect r = node->canvasRect();
  const engine::Node* taker =
      engine::hitTest(engine_.scene().root(), {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  if (taker != node) {
    return CommandResult::fail(pathOf(*node) + " is covered: a press there goes to " +
                               (taker != nullptr ? pathOf(*taker) : "nothing"));
  }
  if (!engine_.tapNode(node->id())) return CommandResult::fail(pathOf(*node) + " took no press");
  return CommandResult::ok();
}

CommandResult ScriptRunner::wait(double seconds) {
  engine_.runFor(seconds);
  if (engine_.quitting()) return CommandResult::fail("the game was closed while waiting");
  return CommandResult::ok();
}

CommandResult ScriptRunner::expect(std::string_view path, std::string_view text) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  const engine::TextWidget* label = node->text();
  if (label == nullptr) return CommandResult::fail(pathOf(*node) + " has no text");
  const std::string plain = engine::plainText(label->text);
  if (plain.find(text) == std::string::npos) {
    return CommandResult::fail(pathOf(*node) + " shows \"" + plain + "\", not \"" +
                               std::string(text) + "\"");
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::expectVisible(std::string_view path) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  if (!shown(*node)) return CommandResult::fail(pathOf(*node) + " is hidden");
  return CommandResult::ok();
}

CommandResult ScriptRunner::expectHidden(std::string_view path) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  if (shown(*node)) return CommandResult::fail(pathOf(*node) + " is visible");
  return CommandResult::ok();
}

CommandResult ScriptRunner::dump(std::string_view path) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  dumpTree(*node, out_);
  out_.flush();
  return CommandResult::ok();
}

CommandResult ScriptRunner::shot(const std::string& file) {
  if (engine_.mode() == engine::RunMode::headless) {
    return CommandResult::fail("no picture to save when headless (run with --offscreen)");
  }
  if (!engine_.screenshot(file)) return CommandResult::fail("could not save " + file);
  log::info("script: screenshot saved as ", file);
  return CommandResult::ok();
}

CommandResult ScriptRunner::show(std::string_view name) {
  UIMgr* mgr = UIMgr::instance();
  if (mgr == nullptr) return CommandResult::fail("no screen manager: the main scene is not up");
  if (!mgr->showPanel(name)) {
    return CommandResult::fail("no panel is named \"" + std::string(name) +
                               "\" (the current panel closed)");
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::run(const ScriptCommand& command) {
  switch (command.op) {
    case ScriptOp::tap:
      return tap(command.path);
    case ScriptOp::wait:
      return wait(command.seconds);
    case ScriptOp::expect:
      return expect(command.path, command.argument);
    case ScriptOp::expectVisible:
      return expectVisible(command.path);
    case ScriptOp::expectHidden:
      return expectHidden(command.path);
    case ScriptOp::dump:
      return dump(command.path);
    case ScriptOp::shot:
      return shot(command.argument);
    case ScriptOp::show:
      return show(command.argument);
  }
  return CommandResult::fail("unknown command");
}

std::optional<ScriptFailure> ScriptRunner::runScript(std::string_view text) {
  const ParsedScript script = parseScript(text);
  if (!script.ok()) return script.error;
  for (const ScriptCommand& command : script.commands) {
    log::debug("script: line ", command.line, ": ", command.text);
    const CommandResult result = run(command);
    if (!result) return ScriptFailure{command.line, command.text, result.why};
  }
  return std::nullopt;
}

std::optional<ScriptFailure> ScriptRunner::runFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return ScriptFailure{0, {}, "cannot read the script " + file};
  std::ostringstream text;
  text << in.rdbuf();
  return runScript(text.str());
}

}  // namespace castaway
