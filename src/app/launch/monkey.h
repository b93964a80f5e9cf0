#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch/monkey_plan.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"

namespace castaway {

// What a monkey run did, and the first fault it found.
struct MonkeyReport {
  int steps = 0;        // steps run
  int failedStep = 0;   // 0: no fault found
  std::string failure;  // what went wrong at failedStep
  bool closed = false;  // the game closed itself before the last step
  double gameSeconds = 0.0;
  // A digest of every input and of the panel each one met: two runs of one
  // plan from the same start agree on it step for step, or a replay would
  // not find the same fault.
  std::uint64_t trace = 0;
  std::map<std::string, int> panelSteps;  // steps begun on each panel
  std::set<std::string> modes;            // the run kinds seen on the game screen
  int taps = 0;
  int pressed = 0;                // taps and drags that began on a button or toggle
  std::set<std::string> buttons;  // the paths of the buttons and toggles tapped
  int drags = 0;
  int keys = 0;
  int keysTaken = 0;

  bool ok() const { return failedStep == 0; }
};

// Random input for the running game, as a player who taps anywhere would
// give it, through the engine's own pointer and key input. A step is one of:
// a tap at a random point of the canvas; a tap at a random point of a random
// shown button or toggle (so small buttons and every screen are reached
// without the monkey knowing any); a double tap; a long press; a drag,
// often inside a scroll view, released at speed or held still first; a turn
// of the wheel; a key, from those some screen answers now and the game's
// shortcuts; or a trip to the background and back. Each is followed by a
// wait of a frame to a few seconds of game time.
//
// Everything is drawn from the game's Random seeded by the plan, and the
// game is seeded and clocked by its start (see runMonkey), so one plan on
// the same start gives the same run.
//
// A step fails when the game's time does not move on over its wait, or when
// nothing took a tap, drag or key for kStuckSteps steps in a row (a screen
// with no way out). Crashes, sanitizer reports and hangs are named by the
// MonkeyGuard around the run.
class Monkey {
 public:
  static constexpr int kStuckSteps = 2000;
  // Keys pressed besides those some handler answers now: the game screen's
  // shortcuts, the back button, and two keys no screen uses.
  static constexpr std::string_view kKnownKeys[] = {"D", "E",      "W",       "C",      "T",    "M",
                                                    "N", "Escape", "AC_Back", "Return", "Space"};

  Monkey(engine::Engine& engine, const MonkeyPlan& plan);

  // Runs the plan's steps; `beforeStep` hears each step's number (1-based)
  // before it runs. Stops at the first fault, or when the game closes.
  const MonkeyReport& run(const std::function<void(int step)>& beforeStep = {});
  // One step; false when it found a fault, the game closed, or the plan's
  // steps were all run before it.
  bool step();

  const MonkeyReport& report() const { return report_; }

 private:
  // Steps of each kind.
  bool tapAnywhere();
  bool tapAButton();
  bool doubleTap();
  bool longPress();
  bool drag();
  bool turnWheel();
  bool pressKey();
  bool visitBackground();
  // A tap through the pointer input; whether it began on something pressable.
  bool tapAt(Vec2 at);
  // Counts a press that begins at `at`; whether anything would take it.
  bool pressBegins(Vec2 at);

  Vec2 anywhere();
  // A random point of a random shown node that passes `wanted`, clipped
  // to the visible canvas; anywhere when there is none.
  Vec2 somewhereOn(bool (*wanted)(const engine::Node&));
  // The game's time moves on by `seconds`, a frame at a time while
  // something moves; false (with the failure) when it did not.
  bool wait(double seconds);
  double frames(int count) const;
  void note(std::string_view what, std::initializer_list<double> values);
  void fail(std::string why);
  void recordPanel();

  engine::Engine& engine_;
  MonkeyPlan plan_;
  Random random_;
  MonkeyReport report_;
  int quietSteps_ = 0;  // steps in a row that nothing took
  bool taken_ = false;  // this step's input was taken
};

// The report's closing lines: the steps, the game time, the panels and modes
// reached and what the inputs met. The buttons tapped go to the log.
void printMonkeyReport(const MonkeyReport& report, const MonkeyPlan& plan, std::ostream& out);

}  // namespace castaway
