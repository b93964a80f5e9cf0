#pragma once

#include <cstdint>

namespace castaway::sim {

// How a run ended, as the game ends it.
enum class RunEnd {
  death,      // at night or by a fatal draw; `cause` says which
  victory,    // 100 SSR cards held in a normal or hard run
  tradeOver,  // the trade result after day 20
  comboOver,  // combo100: the money for the next draw ran out
  capped,     // survive: still alive after the last night the simulator plays
};

inline constexpr int kCauseCount = 5;  // causes of death 0..4

// What one run leaves for the report.
struct RunResult {
  RunEnd end = RunEnd::death;
  int cause = -1;         // cause of death 0..4 when end is death
  int day = 0;            // the run's day counter when it ended
  int daysPlayed = 0;     // days whose actions (and night) were simulated
  int ssrDrawn = 0;       // SSR cards drawn in the run
  int draws = 0;          // cards drawn in the run
  int finalMoney = 0;     // run money at the end
  int ssrHeld = 0;        // SSR cards in the inventory at the end
  float fatesand = 0.0f;  // fatesand the run earned for the profile
  int resurrections = 0;  // times the run was bought back
  int firstAidKits = 0;   // first-aid kits taken

  bool operator==(const RunResult&) const = default;
};

}  // namespace castaway::sim
