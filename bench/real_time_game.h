#pragma once

#include <time.h>

#include <memory>

#include "platform/context/game_context.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"

namespace castaway {

// The CPU time this process has used, in seconds: what an idle or a busy
// screen costs the device, whatever the machine's load.
inline double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A game in memory on the device's clocks, as a real run has: the loop's
// real time is the program clock, so a real-time loop sleeps for real.
struct RealTimeGame {
  RealTimeGame() : context(services()), scope(context) { context.localization().loadShipped(); }
  static GameContext::Services services() {
    GameContext::Services s = memoryServices();
    s.clock = std::make_unique<SystemClock>();
    s.settings.applyFile(paths::assetsDir() + "/settings.json");
    return s;
  }
  GameContext context;
  ScopedGame scope;
};

}  // namespace castaway
