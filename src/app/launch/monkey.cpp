/*
 * Plays the game with weighted random input, one step at a time, until the planned count is
 * reached, the game quits or a fault shows. A step records the panel it starts on, draws a kind of
 * input, aims it with the live scene tree, mixes it into a running digest, sends it to the engine
 * and lets game time pass. The draws share one generator, so adding, dropping or reordering one
 * changes what follows for a given seed. The report also steers the run: once it holds a failure
 * or a closed game, further steps return false.
 */
#include "app/launch/monkey.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "app/launch/script_runner.h"
#include "platform/core/bits.h"
#include "platform/core/log.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/keys.h"
#include "platform/engine/press.h"
#include "profile/gdata.h"
#include "screens/run/panel_names.h"

namespace castaway {

namespace {

using engine::Node;
using engine::Rect;

// Mixed into the seed, so that the monkey's draws and the game's (seeded
// with the same number) are not the same sequence.
constexpr std::uint64_t kMonkeyStream = 0x6d6f6e6b6579ULL;

// How often each kind of step comes, out of the sum of the weights.
enum class StepKind { tapAnywhere, tapAButton, doubleTap, longPress, drag, wheel, key, background };
struct StepWeight {
  StepKind kind;
  int weight;
};
// The weights add up to 100, so each one reads as a percentage. Their order matters too: step()
// walks the table from the top, so moving a row changes which kind a given draw selects.
constexpr StepWeight kStepWeights[] = {
    {StepKind::tapAnywhere, 30}, {StepKind::tapAButton, 30}, {StepKind::doubleTap, 4},
    {StepKind::longPress, 4},    {StepKind::drag, 10},       {StepKind::wheel, 2},
    {StepKind::key, 18},         {StepKind::background, 2},
};

constexpr int weightSum() {
  int sum = 0;
  for (const StepWeight& w : kStepWeights) sum += w.weight;
  return sum;
}

// Rectangles that only touch along an edge do not count as overlapping, so a true result has a
// width and height above zero. `out` is left alone on false.
bool intersect(const Rect& a, const Rect& b, Rect& out) {
  const float left = std::max(a.x, b.x);
  const float bottom = std::max(a.y, b.y);
  const float right = std::min(a.x + a.w, b.x + b.w);
  const float top = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || top <= bottom) return false;
  out = Rect{left, bottom, right - left, top - bottom};
  return true;
}

void collectShown(const Node& node, bool (*wanted)(const Node&), std::vector<Rect>& out) {
  // An inactive node or a template hides its whole subtree. A node that is merely off screen does
  // not: its children are still visited, as they may lie inside the screen.
  if (!node.active() || node.isTemplate()) return;
  Rect visible;
  if (wanted(node) && intersect(node.canvasRect(), node.scene().screen(), visible)) {
    out.push_back(visible);
  }
  for (const Node* child : node.children()) collectShown(*child, wanted, out);
}

bool isPressable(const Node& node) {
  return engine::canPress(node);
}

bool isScrollView(const Node& node) {
  return node.scroll() != nullptr;
}

// FNV-1a, step by step.
void mix(std::uint64_t& digest, const void* bytes, std::size_t size) {
  // Unsigned bytes matter here: a negative char would be sign-extended and flip the digest's upper
  // bits as well.
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= p[i];
    digest *= 0x100000001b3ULL;
  }
}

std::string modeName() {
  // Hard mode is told apart only within the normal mode; the other modes ignore that flag.
  switch (GData::gameMode()) {
    case eGameMode::normal:
      return GData::isHardMode() ? "hard" : "normal";
    case eGameMode::trade:
      return "trade";
    case eGameMode::survive:
      return "survive";
    case eGameMode::combo100:
      return "combo100";
  }
  return "normal";
}

}  // namespace

Monkey::Monkey(engine::Engine& engine, const MonkeyPlan& plan)
    : engine_(engine), plan_(plan), random_(plan.seed ^ kMonkeyStream) {
  // The usual 64-bit FNV-1a starting value. Starting from 0 would let leading zero bytes pass
  // without a trace, since 0 xor 0 times the prime is still 0.
  report_.trace = 0xcbf29ce484222325ULL;
}

const MonkeyReport& Monkey::run(const std::function<void(int step)>& beforeStep) {
  // The same conditions as in step(), tested first so that `beforeStep` never announces a step
  // that will not run.
  while (report_.ok() && !report_.closed && report_.steps < plan_.steps) {
    if (beforeStep) beforeStep(report_.steps + 1);
    if (!step()) break;
  }
  return report_;
}

bool Monkey::step() {
  if (!report_.ok() || report_.closed || report_.steps >= plan_.steps) return false;
  // Counted before anything can fail, so fail() stores a 1-based number; a failedStep of 0 would
  // read as no fault.
  ++report_.steps;
  taken_ = false;
  recordPanel();
  const double start = engine_.time().now();

  int pick = random_.range(0, weightSum());
  StepKind kind = kStepWeights[0].kind;
  // Each row passed over takes its weight off the pick. A pick of 62 becomes 32, then 2, which is
  // below 4, so it lands on the double tap.
  for (const StepWeight& w : kStepWeights) {
    if (pick < w.weight) {
      kind = w.kind;
      break;
    }
    pick -= w.weight;
  }
  bool going = true;
  switch (kind) {
    case StepKind::tapAnywhere:
      going = tapAnywhere();
      break;
    case StepKind::tapAButton:
      going = tapAButton();
      break;
    case StepKind::doubleTap:
      going = doubleTap();
      break;
    case StepKind::longPress:
      going = longPress();
      break;
    case StepKind::drag:
      going = drag();
      break;
    case StepKind::wheel:
      going = turnWheel();
      break;
    case StepKind::key:
      going = pressKey();
      break;
    case StepKind::background:
      going = visitBackground();
      break;
  }
  if (going) {
    // The pause before the next input: mostly a few frames, so taps land
    // in the middle of slides and fades, sometimes long enough for them to
    // end or for timers to run.
    const float length = random_.value();
    // About 60% of the pauses last 1 to 4 frames, 30% last 5 to 60 frames, and the rest 1 to 8
    // seconds.
    const double seconds = length < 0.6f   ? frames(random_.range(1, 5))
                           : length < 0.9f ? frames(random_.range(5, 61))
                                           : random_.range(1.0f, 8.0f);
    going = wait(seconds);
  }
  report_.gameSeconds += engine_.time().now() - start;
  if (!going) return false;

  // One taken input clears the count. A step that ended early has already returned above and does
  // not reach it.
  quietSteps_ = taken_ ? 0 : quietSteps_ + 1;
  if (quietSteps_ >= kStuckSteps) {
    const std::string panel = currentPanelName();
    fail("stuck on " + (panel.empty() ? std::string("no panel") : panel) +
         ": nothing took a tap, drag or key in the last " + std::to_string(kStuckSteps) + " steps");
    return false;
  }
  return true;
}

bool Monkey::tapAnywhere() {
  const Vec2 at = anywhere();
  // Noted before it is sent, so the digest holds the input even when that input brings the game
  // down or ends the run.
  note("tap", {at.x, at.y});
  tapAt(at);
  return true;
}

bool Monkey::tapAButton() {
  const Vec2 at = somewhereOn(isPressable);
  note("button", {at.x, at.y});
  tapAt(at);
  return true;
}

bool Monkey::doubleTap() {
  const Vec2 at = somewhereOn(isPressable);
  const double between = frames(random_.range(1, 13));
  note("double", {at.x, at.y, between});
  tapAt(at);
  // The second tap goes to the same point but is hit-tested afresh, so it may meet a different
  // button if the first one changed the screen.
  if (!wait(between)) return false;
  tapAt(at);
  return true;
}

bool Monkey::longPress() {
  const Vec2 at = somewhereOn(isPressable);
  const double held = random_.range(0.3f, 1.5f);
  note("hold", {at.x, at.y, held});
  pressBegins(at);
  engine_.pointerDown(at);
  if (!wait(held)) return false;
  engine_.pointerUp(at);
  return true;
}

bool Monkey::drag() {
  const Vec2 from = random_.value() < 0.6f ? somewhereOn(isScrollView) : anywhere();
  // Mostly vertical: up to 40 sideways against up to 500 up or down. Braces make the two draws
  // happen left to right, which a replay needs.
  const Vec2 by{random_.range(-40.0f, 40.0f), random_.range(-500.0f, 500.0f)};
  const int moves = random_.range(2, 7);
  const bool holdStill = random_.value() < 0.5f;
  const double still = holdStill ? random_.range(0.1f, 0.4f) : 0.0;
  note("drag", {from.x, from.y, by.x, by.y, static_cast<double>(moves), still});
  ++report_.drags;
  pressBegins(from);
  engine_.pointerDown(from);
  Vec2 at = from;
  for (int i = 1; i <= moves; ++i) {
    // Each point is measured from the start instead of added to the last one, so rounding does not
    // build up. With 4 moves and by.y of 400, the offsets are 100, 200, 300 and 400.
    const float part = static_cast<float>(i) / static_cast<float>(moves);
    at = Vec2{from.x + by.x * part, from.y + by.y * part};
    engine_.pointerMove(at);
    if (!wait(frames(1))) return false;
  }
  if (holdStill && !wait(still)) return false;
  engine_.pointerUp(at);
  return true;
}

bool Monkey::turnWheel() {
  const Vec2 at = random_.value() < 0.6f ? somewhereOn(isScrollView) : anywhere();
  const float notches = random_.range(-3.0f, 3.0f);
  note("wheel", {at.x, at.y, notches});
  // The engine's own answer decides whether the turn was taken; no hit test is made and no press
  // is counted.
  taken_ |= engine_.wheel(at, notches);
  return true;
}

bool Monkey::pressKey() {
  const std::vector<engine::KeyCode> answered = engine_.handledKeys();
  std::string name;
  // With no answered keys the second test is skipped, and so is its draw. Otherwise about 70% of
  // the keys come from the answered list, picked by position, so that list's order affects a
  // replay.
  if (!answered.empty() && random_.value() < 0.7f) {
    name = engine::keyName(answered[static_cast<std::size_t>(
        random_.range(0, static_cast<std::int32_t>(answered.size())))]);
  } else {
    name = kKnownKeys[random_.range(0, static_cast<std::int32_t>(std::size(kKnownKeys)))];
  }
  // A name without a key code goes into the digest as 0.
  note("key", {static_cast<double>(engine::keyNamed(name).value_or(0))});
  ++report_.keys;
  if (engine_.sendKey(name)) {
    ++report_.keysTaken;
    taken_ = true;
  }
  return true;
}

bool Monkey::visitBackground() {
  const double away = random_.range(0.5f, 20.0f);
  note("away", {away});
  engine_.notify(engine::AppNotice::background);
  // Nothing here sets taken_, so a trip to the background counts as a quiet step towards the stuck
  // limit.
  if (!wait(away)) return false;
  engine_.notify(engine::AppNotice::foreground);
  return true;
}

bool Monkey::tapAt(Vec2 at) {
  ++report_.taps;
  // The hit test has to come before the tap, because the tap may change the scene and the button
  // under the point could be gone.
  const bool taken = pressBegins(at);
  engine_.tap(at);
  return taken;
}

bool Monkey::pressBegins(Vec2 at) {
  const engine::Hit hit = engine::hitAt(engine_.scene().root(), at);
  if (hit.press != nullptr) {
    ++report_.pressed;
    report_.buttons.insert(hit.press->path());
  }
  // A scroll view is enough for the input to count as taken, but only a pressable node adds to the
  // pressed count and the button paths.
  const bool taken = hit.press != nullptr || hit.scroll != nullptr;
  taken_ |= taken;
  return taken;
}

Vec2 Monkey::anywhere() {
  const Rect& screen = engine_.scene().screen();
  const float x = random_.range(screen.x, screen.x + screen.w);
  const float y = random_.range(screen.y, screen.y + screen.h);
  return Vec2{x, y};
}

Vec2 Monkey::somewhereOn(bool (*wanted)(const Node&)) {
  std::vector<Rect> found;
  collectShown(engine_.scene().root(), wanted, found);
  // With nothing suitable shown, the step still happens, at a random point of the screen.
  if (found.empty()) return anywhere();
  // Every match has the same chance whatever its size, so a small button is hit as often as a
  // large one.
  const Rect& r =
      found[static_cast<std::size_t>(random_.range(0, static_cast<std::int32_t>(found.size())))];
  return Vec2{random_.range(r.x, r.x + r.w), random_.range(r.y, r.y + r.h)};
}

bool Monkey::wait(double seconds) {
  const double before = engine_.time().now();
  engine_.runFor(seconds);
  // Checked before the time, since a game that is quitting may stop short of the full wait, and
  // that is a normal end, not a fault.
  if (engine_.quitting()) {
    report_.closed = true;
    return false;
  }
  const double moved = engine_.time().now() - before;
  // The small allowance absorbs rounding in the clock. Written as a negated comparison so that a
  // NaN fails too. A wait of 0.05 s that moves 0 s fails, as 0 is below 0.049999.
  if (!(moved >= seconds - 1e-6)) {
    std::ostringstream why;
    why << "the game's time moved " << moved << " s over a wait of " << seconds << " s";
    fail(why.str());
    return false;
  }
  return true;
}

double Monkey::frames(int count) const {
  // At a target of 60 frames per second, 3 frames give 0.05 s.
  return static_cast<double>(count) / static_cast<double>(engine_.targetFrameRate());
}

void Monkey::note(std::string_view what, std::initializer_list<double> values) {
  mix(report_.trace, what.data(), what.size());
  for (const double v : values) {
    // The exact bits are mixed in, not rounded text, so even the smallest difference between two
    // runs changes the digest.
    const auto bits = bitCast<std::uint64_t>(v);
    mix(report_.trace, &bits, sizeof bits);
  }
}

void Monkey::fail(std::string why) {
  report_.failedStep = report_.steps;
  report_.failure = std::move(why);
}

void Monkey::recordPanel() {
  std::string panel = currentPanelName();
  mix(report_.trace, panel.data(), panel.size());
  if (panel == panels::kGame) report_.modes.insert(modeName());
  // The name is moved away here, so the digest and the game screen check must come before this
  // line.
  ++report_.panelSteps[panel.empty() ? std::string("(none)") : std::move(panel)];
}

void printMonkeyReport(const MonkeyReport& report, const MonkeyPlan& plan, std::ostream& out) {
  // The digest is padded to 16 hex digits, so 0xab prints as 00000000000000ab. Base and fill are
  // then put back, or the counts below would come out in hex.
  out << "monkey: seed " << plan.seed << ": " << report.steps << " of " << plan.steps
      << " steps in " << std::fixed << std::setprecision(1) << report.gameSeconds
      << " s of game time" << (report.closed ? " (the game closed itself)" : "") << ", trace "
      << std::hex << std::setw(16) << std::setfill('0') << report.trace << std::dec
      << std::setfill(' ') << "\n";
  out << "monkey: panels:";
  for (const auto& [panel, steps] : report.panelSteps) out << ' ' << panel << ' ' << steps;
  out << "\nmonkey: modes on the game screen:";
  if (report.modes.empty()) out << " none";
  for (const std::string& mode : report.modes) out << ' ' << mode;
  out << "\nmonkey: " << report.taps << " taps and " << report.drags << " drags (" << report.pressed
      << " began on a button), " << report.keys << " keys (" << report.keysTaken << " taken), "
      << report.buttons.size() << " buttons tapped\n";
  std::string buttons;
  // The paths come from a set, so each appears once and in sorted order, however often it was
  // pressed.
  for (const std::string& path : report.buttons) buttons += (buttons.empty() ? "" : ", ") + path;
  log::info("monkey: the buttons tapped: ", buttons);
}

}  // namespace castaway
