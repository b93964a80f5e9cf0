#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch/monkey_plan.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "rules/mode_entry.h"

namespace castaway {

// How the game runs: in a window, offscreen (real pixels without a
// display) or headless (no video or audio, virtual time).
enum class RunMode { windowed, offscreen, headless };

// A window's width and height in pixels.
struct WindowSize {
  int width = 540;
  int height = 960;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// "390x844": both from 64 to 8192; nothing for anything else.
std::optional<WindowSize> parseWindowSize(std::string_view text);

// "47,0,34,0": four numbers from 0 to 1000, top, right, bottom, left.
std::optional<std::array<float, 4>> parseSafeArea(std::string_view text);

// The game's command line.
struct LaunchOptions {
  RunMode mode = RunMode::windowed;
  std::string dataDir;       // empty: the default data directory
  std::string settingsFile;  // empty: only the shipped settings
  std::string language;      // empty: the system language
  std::optional<std::uint64_t> seed;
  log::Level logLevel = log::Level::info;
  std::string scriptFile;
  std::string screenshotFile;
  // Tests and scripts: a new run of this kind on the game screen, entered
  // as the title enters it (without its fee, sounds and dialogs).
  std::optional<RunKind> newRun;
  // Tests and scripts: the game's local clock starts at this time and moves
  // with the game's virtual time (a day's first start, the next day).
  std::optional<LocalDateTime> clock;
  // Random taps, drags and keys instead of a script (see monkey.h); it also
  // seeds the game with its seed unless --seed says otherwise, and starts
  // the clock at monkeyClockStart() unless --clock does.
  std::optional<MonkeyPlan> monkey;
  // The window's size (--size WxH), also the offscreen picture's and the
  // size a headless run lays its canvas out for; empty: 540 x 960.
  std::optional<WindowSize> size;
  // What a notch and a home indicator take from the window's edges
  // (--safe-area TOP,RIGHT,BOTTOM,LEFT in window pixels), to see a phone's
  // layout on a desktop; zero when left out.
  std::optional<std::array<float, 4>> safeArea;
  // When the program was launched: the options are made first thing, so
  // the program's clock, and with it the logos' times, count from here.
  std::chrono::steady_clock::time_point launchedAt = std::chrono::steady_clock::now();
  bool showHelp = false;
  bool showVersion = false;
};

// The outcome of reading the command line: options, or a message for the
// user and exit code 2.
struct ParsedLaunch {
  LaunchOptions options;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads flags; environment defaults (CASTAWAY_DATA_DIR, CASTAWAY_SETTINGS)
// are applied by the caller where a flag is absent.
ParsedLaunch parseLaunchOptions(const std::vector<std::string_view>& args);

std::string launchHelp(std::string_view program);

}  // namespace castaway
