/*
 * Carries out automation commands against a running engine and reports each one as held, or as
 * failed with a reason. A script's text is parsed as a whole, then its commands pass one by one
 * through the switch in run(), and the first failure ends the script. Commands that name a node
 * resolve its path first; those that press or drag also require that it is shown and that a hit
 * test where the press would land reaches it. The runner's own memory between commands is
 * playedSeen_, the effect counts already checked; panels and sounds are read from their managers
 * at each call.
 */
#include "app/launch/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/launch/script_fixtures.h"
#include "platform/core/log.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/keys.h"
#include "platform/engine/press.h"
#include "platform/engine/rich_text.h"
#include "screens/meta/ui_achievement.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

// The node's path as a script writes it: from the root, which is not named.
std::string pathOf(const engine::Node& node) {
  std::string out;
  // Climbs to the root and puts each parent's name in front: a node C in B under the root gives
  // "C", then "B/C". The node without a parent ends the loop, so the root itself gives an empty
  // string.
  for (const engine::Node* n = &node; n != nullptr && n->parent() != nullptr; n = n->parent()) {
    out = out.empty() ? n->name() : n->name() + "/" + out;
  }
  return out;
}

// One inactive or template ancestor hides all that lies below it, so the climb includes the root.
// dumpNode tests the same two flags on the way down, but only from its start node, so a dump
// started under a hidden parent still prints.
bool shown(const engine::Node& node) {
  for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
    if (!n->active() || n->isTemplate()) return false;
  }
  return true;
}

// A canvas coordinate to a tenth, without a trailing ".0" or a "-0".
std::string tenths(float v) {
  // llround has no defined result for NaN or an infinity, so these are caught before it.
  if (!std::isfinite(v)) return "?";
  // Rounding happens once, on whole tenths, so that a carry reaches the whole part: 12.96 gives
  // 130 and prints "13", -3.25 gives -33 and prints "-3.3", and -0.04 gives 0 and prints "0".
  const long long t = std::llround(static_cast<double>(v) * 10.0);
  const long long whole = std::llabs(t) / 10;
  const long long tenth = std::llabs(t) % 10;
  // The sign is taken from t because the whole part can lose it: -0.3 has a whole part of 0.
  std::string out = t < 0 ? "-" : "";
  out += std::to_string(whole);
  if (tenth != 0) out += "." + std::to_string(tenth);
  return out;
}

// " @x,y,w,h": the node's centre and size on the canvas.
std::string bounds(const engine::Node& node) {
  // The rect is given by its corner, so half the size is added to reach the centre: x 10 with w 30
  // prints a centre of 25.
  const engine::Rect r = node.canvasRect();
  return " @" + tenths(r.x + r.w * 0.5f) + "," + tenths(r.y + r.h * 0.5f) + "," + tenths(r.w) +
         "," + tenths(r.h);
}

// Prints a node before its children, each level two spaces deeper. A node that is inactive or a
// template ends its branch, so nothing under it appears.
void dumpNode(const engine::Node& node, int depth, std::ostream& out) {
  if (!node.active() || node.isTemplate()) return;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node.name();
  // Each widget is tested on its own, not in an else chain, so a node with both a button and a
  // text prints both.
  if (const engine::Button* button = node.button()) {
    out << (button->pressable ? " [button]" : " [button, not pressable]");
  }
  if (const engine::Toggle* toggle = node.toggle()) {
    out << (toggle->value ? " [toggle on]" : " [toggle off]");
  }
  if (const engine::ValueBar* bar = node.bar()) out << " [bar " << bar->value << "]";
  if (node.scroll() != nullptr) {
    out << " [scroll " << engine::scrollOffset(node) << " of " << engine::scrollRange(node) << "]";
  }
  if (const engine::Slider* slider = node.slider()) out << " [slider " << slider->value << "]";
  if (const engine::ImageWidget* image = node.image();
      image != nullptr && !image->picture.empty()) {
    out << " [picture " << image->picture << "]";
  }
  if (const engine::TextWidget* text = node.text()) {
    std::string plain = engine::plainText(text->text);
    // Line breaks become a backslash and an n, which keeps the dump at one line a text. The search
    // goes on from the replaced place; the two new characters hold no line break, so the loop
    // moves forward.
    for (std::size_t at = plain.find('\n'); at != std::string::npos; at = plain.find('\n', at)) {
      plain.replace(at, 1, "\\n");
    }
    out << " \"" << plain << "\"";
  }
  // The bounds come after the quoted text, so a reader can find them from the end of the line even
  // when the text itself contains " @".
  out << bounds(node) << '\n';
  for (const engine::Node* child : node.children()) dumpNode(*child, depth + 1, out);
}

}  // namespace

void dumpTree(const engine::Node& node, std::ostream& out) {
  dumpNode(node, 0, out);
}

std::string dumpText(const engine::Node& node) {
  std::ostringstream out;
  const std::string panel = currentPanelName();
  out << "panel " << (panel.empty() ? "none" : panel) << '\n';
  dumpTree(node, out);
  return out.str();
}

// The name is that of the panel's content root, so a panel without content gives the same empty
// result as no panel at all.
std::string currentPanelName() {
  const UIMgr* mgr = UIMgr::instance();
  if (mgr == nullptr || mgr->curPanel == nullptr) return {};
  const engine::Node* root = mgr->curPanel->content();
  return root != nullptr ? root->name() : std::string();
}

ScriptRunner::ScriptRunner(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out) {}

// `why` is written only when the node is missing. The method is const and still hands out a node
// that can be changed, since engine_ is a reference.
engine::Node* ScriptRunner::find(std::string_view path, std::string& why) const {
  engine::PathError error;
  engine::Node* node = engine_.scene().root().findOnTop(path, error);
  if (node == nullptr) why = "no node at \"" + std::string(path) + "\" (" + error.message() + ")";
  return node;
}

CommandResult ScriptRunner::tap(std::string_view path) {
  std::string why;
  engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  // The checks run from the general to the particular, so the message names the first thing that
  // stands in the way.
  if (!shown(*node)) return CommandResult::fail(pathOf(*node) + " is not shown");
  if (!engine::canPress(*node)) {
    return CommandResult::fail(pathOf(*node) +
                               " cannot be pressed (no pressable button, toggle or slider)");
  }
  // Only the centre is tested, so a node covered at its edges can still be tapped.
  const engine::Rect r = node->canvasRect();
  const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // The hit must be this very node: a child that takes the press at the centre counts as a cover
  // too.
  const engine::Node* taker = engine::hitTest(engine_.scene().root(), centre);
  if (taker != node) {
    // A row of a list may lie outside the list's window.
    const engine::Node* view =
        node->parent() != nullptr ? engine::enclosingScrollView(*node->parent()) : nullptr;
    // This choice affects only the message, as the tap fails either way. The search for the view
    // began at the parent, so that a node is not measured against its own window.
    if (view != nullptr && !view->canvasRect().contains(centre)) {
      return CommandResult::fail(pathOf(*node) + " is scrolled out of " + pathOf(*view));
    }
    return CommandResult::fail(pathOf(*node) + " is covered: a press there goes to " +
                               (taker != nullptr ? pathOf(*taker) : "nothing"));
  }
  // The engine may still refuse the press after the checks above, and that counts as a failure
  // too.
  if (!engine_.tapNode(node->id())) return CommandResult::fail(pathOf(*node) + " took no press");
  return CommandResult::ok();
}

CommandResult ScriptRunner::slide(std::string_view path, double value) {
  std::string why;
  engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  const engine::Slider* slider = node->slider();
  if (slider == nullptr) return CommandResult::fail(pathOf(*node) + " has no slider");
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well. Both ends of the range are allowed.
  if (!(value >= slider->min && value <= slider->max)) {
    std::ostringstream out;
    out << pathOf(*node) << " takes values from " << slider->min << " to " << slider->max
        << ", not " << value;
    return CommandResult::fail(out.str());
  }
  if (!shown(*node)) return CommandResult::fail(pathOf(*node) + " is not shown");
  const engine::Rect r = node->canvasRect();
  const float y = r.y + r.h * 0.5f;
  // Share 0 is the left edge and 1 the right edge, at half the height: with x -100 and w 200, a
  // share of 0.75 lies at 50.
  const auto pointAt = [&](double share) { return Vec2{r.x + r.w * static_cast<float>(share), y}; };
  const Vec2 from = pointAt(slider->fraction());
  // The drag has to begin on the slider, so the hit test is made at the point of its present
  // value, not at the centre as in tap.
  const engine::Node* taker = engine::hitTest(engine_.scene().root(), from);
  if (taker != node) {
    return CommandResult::fail(pathOf(*node) + " is covered: a press there goes to " +
                               (taker != nullptr ? pathOf(*taker) : "nothing"));
  }
  // With min 0 and max 10, a value of 7 becomes the share 0.7. A slider whose min equals its max
  // would divide by zero, so it gets share 0.
  const double range = static_cast<double>(slider->max) - slider->min;
  const double to = range > 0.0 ? (value - slider->min) / range : 0.0;
  // Read before the pointer goes down, because the drag changes the slider and fraction() with it.
  const double start = slider->fraction();
  constexpr int kMoves = 4;
  engine_.pointerDown(from);
  // The moves are evenly spaced and the last is already at the target: from 0.2 to 1.0 they go to
  // 0.4, 0.6, 0.8 and 1.0. Unlike in scroll, no game time is run between them.
  for (int i = 1; i <= kMoves; ++i) engine_.pointerMove(pointAt(start + (to - start) * i / kMoves));
  // The value is not read back after the release; a script that needs to know it uses expectValue.
  engine_.pointerUp(pointAt(to));
  return CommandResult::ok();
}

CommandResult ScriptRunner::expectPlayed(std::string_view clip, int count) {
  const SoundMgr* sound = SoundMgr::instance();
  if (sound == nullptr) return CommandResult::fail("there is no sound manager");
  const int total = sound->effectRequests(clip);
  // A clip that was not checked before gets an entry of 0, so its first check compares the
  // manager's full count.
  int& seen = playedSeen_[std::string(clip)];
  // A new sound manager counts from 0 again.
  const int since = total - std::min(seen, total);
  // Stored before the comparison, so a failed check uses up the requests as well. With 3 seen and
  // a total of 5, expecting 1 fails, and the next check counts from 5.
  seen = total;
  if (since != count) {
    return CommandResult::fail(std::string(clip) + " was played " + std::to_string(since) +
                               " times since the last check, not " + std::to_string(count));
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::wait(double seconds) {
  engine_.runFor(seconds);
  // Read after the run, so a game that closes during the wait fails this command and not a later
  // one.
  if (engine_.quitting()) return CommandResult::fail("the game was closed while waiting");
  return CommandResult::ok();
}

CommandResult ScriptRunner::waitIdle(double seconds) {
  if (!(seconds >= 0.0)) seconds = 0.0;  // a NaN would never be passed
  const TimeSource& time = engine_.time();
  const double start = time.now();
  // Tested before any frame is run: a game at rest returns at once, and a limit of 0 fails at once
  // if something moves.
  while (time.isSettling() || engine_.scrolls().moving()) {
    // Game time used so far. The rest of the limit also caps the next frame: at 60 frames a
    // second, a limit of 0.02 s asks for 1/60 s and then for about 0.0033 s.
    const double spent = time.now() - start;
    // Added frame times can end a hair below the limit through rounding; the small margin saves a
    // further, almost empty frame.
    if (spent >= seconds - 1e-9) {
      std::ostringstream why;
      const std::size_t tweens = engine_.time().tweens().activeCount();
      // Only the first cause that applies is named: tweens, then scroll views, and an animation
      // when neither is left.
      why << "something still moves after " << seconds << " s ("
          << (tweens > 0                   ? "tweens playing: " + std::to_string(tweens)
              : engine_.scrolls().moving() ? std::string("a scroll view glides")
                                           : std::string("an animation plays"))
          << ")";
      return CommandResult::fail(why.str());
    }
    // A frame at a time, as the loop runs while things move.
    engine_.runFor(std::min(1.0 / engine_.targetFrameRate(), seconds - spent));
    if (engine_.quitting()) return CommandResult::fail("the game was closed while waiting");
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::key(std::string_view name) {
  // The name is checked first so that a misspelt key is told apart from a real key that nothing
  // handled.
  if (!engine::keyNamed(name)) {
    return CommandResult::fail("no key is named \"" + std::string(name) + "\"");
  }
  if (!engine_.sendKey(name)) {
    return CommandResult::fail("no handler took the key " + std::string(name));
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::expect(std::string_view path, std::string_view text) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  const engine::TextWidget* label = node->text();
  if (label == nullptr) return CommandResult::fail(pathOf(*node) + " has no text");
  const std::string plain = engine::plainText(label->text);
  // Part of the label is enough, so "5" also matches "15", and an empty text matches whatever the
  // label shows. Whether the node is shown is not tested here; expectVisible does that.
  if (plain.find(text) == std::string::npos) {
    return CommandResult::fail(pathOf(*node) + " shows \"" + plain + "\", not \"" +
                               std::string(text) + "\"");
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::expectValue(std::string_view path, double value, double tolerance) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  double actual = 0.0;
  // The first widget found decides, in the order bar, toggle, slider, so on a node with several
  // the later ones are not compared.
  if (const engine::ValueBar* bar = node->bar()) {
    actual = bar->value;
  } else if (const engine::Toggle* toggle = node->toggle()) {
    actual = toggle->value ? 1.0 : 0.0;
  } else if (const engine::Slider* slider = node->slider()) {
    actual = slider->value;
  } else {
    return CommandResult::fail(pathOf(*node) + " has no value bar, toggle or slider");
  }
  // A difference equal to the tolerance still holds. The negated form makes a NaN on either side,
  // or as the tolerance, fail.
  if (!(std::fabs(actual - value) <= tolerance)) {
    std::ostringstream out;
    out << pathOf(*node) << " holds " << actual << ", not " << value << " (within " << tolerance
        << ")";
    return CommandResult::fail(out.str());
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
  // A missing node is a failure here too and does not count as hidden, so a mistyped path cannot
  // make the check hold.
  if (node == nullptr) return CommandResult::fail(why);
  if (shown(*node)) return CommandResult::fail(pathOf(*node) + " is visible");
  return CommandResult::ok();
}

CommandResult ScriptRunner::expectPanel(std::string_view name) {
  // currentPanelName returns an empty name both without a manager and without a panel; testing the
  // manager first keeps the two messages apart.
  if (UIMgr::instance() == nullptr) {
    return CommandResult::fail("no screen manager: the main scene is not up");
  }
  const std::string current = currentPanelName();
  if (current.empty()) return CommandResult::fail("no panel is current");
  if (current != name) {
    return CommandResult::fail("the current panel is " + current + ", not " + std::string(name));
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::dump(std::string_view path) {
  std::string why;
  const engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  out_ << dumpText(*node);
  // Flushed so that whoever reads the output has the whole dump before the next command runs.
  out_.flush();
  return CommandResult::ok();
}

CommandResult ScriptRunner::shot(const std::string& file) {
  // Refused before the engine is asked, so that a missing picture is not reported as a file that
  // could not be saved.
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
  // The achievement list is no panel: it opens over the current one.
  UIAchievement* achievements = UIAchievement::intc();
  // Without an achievement screen the name falls through to showPanel and is treated like that of
  // a panel.
  if (achievements != nullptr && name == UIAchievement::kLayout) {
    achievements->showUI();
    return CommandResult::ok();
  }
  if (!mgr->showPanel(name)) {
    return CommandResult::fail("no panel is named \"" + std::string(name) +
                               "\" (the current panel closed)");
  }
  return CommandResult::ok();
}

CommandResult ScriptRunner::scroll(std::string_view path, float distance) {
  std::string why;
  engine::Node* node = find(path, why);
  if (node == nullptr) return CommandResult::fail(why);
  if (!shown(*node)) return CommandResult::fail(pathOf(*node) + " is not shown");
  if (static_cast<const engine::Node*>(node)->scroll() == nullptr) {
    return CommandResult::fail(pathOf(*node) + " is no scroll view");
  }
  const engine::Rect r = node->canvasRect();
  const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // The scroll view found by the hit is compared, not the node that would take a press, so a row
  // under the centre does no harm. Another scroll view lying there makes the command fail.
  if (engine::hitAt(engine_.scene().root(), centre).scroll != node) {
    return CommandResult::fail(pathOf(*node) + " is covered where a drag would begin");
  }
  const double frame = 1.0 / engine_.targetFrameRate();
  // A stroke is at most half the view's height, but never limited to less than twice the drag
  // threshold. In a view 400 high, with 200 above that floor, a distance of 450 becomes strokes of
  // 200, 200 and 50.
  const float longest = std::max(r.h * 0.5f, 2.0f * engine::kDragThreshold);
  for (float left = distance; std::abs(left) > 1e-3f;) {
    const float stroke = std::clamp(left, -longest, longest);
    // The stroke is laid evenly around the centre: one of 200 starts 100 below it and ends 100
    // above, inside a view 400 high.
    const Vec2 from{centre.x, centre.y - stroke * 0.5f};
    engine_.pointerDown(from);
    // A short stroke first goes out past the threshold, so it is a drag.
    if (std::abs(stroke) < engine::kDragThreshold) {
      engine_.runFor(frame);
      // Goes the full threshold in the stroke's own direction; the steps below then bring the
      // pointer back to the shorter distance.
      engine_.pointerMove({from.x, from.y + std::copysign(engine::kDragThreshold, stroke)});
    }
    // No step is longer than 24 units, and there are at least two: a stroke of 200 takes 9 steps,
    // one of 10 takes 2. A frame runs before each, so the drag is spread over time.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(stroke) / 24.0f)));
    for (int i = 1; i <= steps; ++i) {
      engine_.runFor(frame);
      engine_.pointerMove({from.x, from.y + stroke * static_cast<float>(i) / steps});
    }
    engine_.runFor(engine::kVelocityWindow + frame);  // held still: no glide
    engine_.pointerUp({from.x, from.y + stroke});
    left -= stroke;
    // Asked after the release, so the pointer is not left down when the command gives up.
    if (engine_.quitting()) return CommandResult::fail("the game was closed while scrolling");
  }
  // The cap of 600 frames, ten seconds at 60 a second, keeps a view that never rests from blocking
  // the script. Reaching it is not a failure.
  for (int i = 0; i < 600 && engine_.scrolls().moving(); ++i) engine_.runFor(frame);
  return CommandResult::ok();
}

CommandResult ScriptRunner::run(const ScriptCommand& command) {
  switch (command.op) {
    case ScriptOp::tap:
      return tap(command.path);
    case ScriptOp::slide:
      return slide(command.path, command.value);
    case ScriptOp::wait:
      return wait(command.seconds);
    case ScriptOp::waitIdle:
      return waitIdle(command.seconds);
    case ScriptOp::key:
      return key(command.argument);
    case ScriptOp::expect:
      return expect(command.path, command.argument);
    case ScriptOp::expectValue:
      return expectValue(command.path, command.value, command.tolerance);
    case ScriptOp::expectVisible:
      return expectVisible(command.path);
    case ScriptOp::expectHidden:
      return expectHidden(command.path);
    case ScriptOp::expectPanel:
      return expectPanel(command.argument);
    case ScriptOp::expectPlayed:
      // The count travels in the same field as the values of slide and expectValue; the cast drops
      // any fraction.
      return expectPlayed(command.argument, static_cast<int>(command.value));
    case ScriptOp::dump:
      return dump(command.path);
    case ScriptOp::shot:
      return shot(command.argument);
    case ScriptOp::show:
      return show(command.argument);
    case ScriptOp::fixture:
      return runFixture(command.argument);
    case ScriptOp::attempt: {
      if (command.attempt == nullptr) return CommandResult::fail("try has no command");
      // Runs the inner command through this same switch. Its failure goes no further than the log,
      // even when it was that the game closed during a wait.
      const CommandResult tried = run(*command.attempt);
      if (!tried) log::info("script: line ", command.line, ": ", command.text, ": ", tried.why);
      return CommandResult::ok();
    }
    case ScriptOp::scroll:
      return scroll(command.path, command.distance);
    case ScriptOp::mark:
      // A point for whoever watches the run from outside (the benchmarks).
      {
        const engine::HeldResources held = engine_.heldResources();
        // std::endl flushes, so a watcher reading the output sees the mark when it is reached and
        // not when a buffer fills.
        out_ << "mark " << command.argument << " frames " << engine_.framesDrawn() << " pictures "
             << held.pictures << " " << held.pictureBytes << " labels " << held.labels << " "
             << held.labelBytes << std::endl;
      }
      return CommandResult::ok();
  }
  // The switch has no default; an op value outside its cases ends up here.
  return CommandResult::fail("unknown command");
}

std::optional<ScriptFailure> ScriptRunner::runScript(std::string_view text) {
  const ParsedScript script = parseScript(text);
  if (!script.ok()) return script.error;
  // playedSeen_ is not cleared between scripts, so a second script on the same runner counts
  // effects from the last check of the first.
  for (const ScriptCommand& command : script.commands) {
    log::debug("script: line ", command.line, ": ", command.text);
    const CommandResult result = run(command);
    if (!result) return ScriptFailure{command.line, command.text, result.why};
  }
  return std::nullopt;
}

std::optional<ScriptFailure> ScriptRunner::runFile(const std::string& file) {
  // Binary mode passes the line ends to the parser exactly as the file has them.
  std::ifstream in(file, std::ios::binary);
  if (!in) return ScriptFailure{0, {}, "cannot read the script " + file};
  std::ostringstream text;
  text << in.rdbuf();
  return runScript(text.str());
}

}  // namespace castaway
