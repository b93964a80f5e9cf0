#pragma once

#include <string>
#include <string_view>

namespace castaway::sim {

// Fate gear levels of the simulated profile, one per track (0 = not bought).
struct GearLevels {
  int ssr = 0;
  int food = 0;
  int water = 0;
  int medic = 0;
  int earn = 0;
  int daily = 0;

  bool operator==(const GearLevels&) const = default;
};

// Reads "ssr=L,food=L,…" (any subset, any order). Each level must lie within
// its track (0..15, medic 0..10). On failure returns false with a reason.
bool parseGearLevels(std::string_view text, GearLevels& out, std::string& why);

// Sets the current game's fate gear to these levels (no fatesand is spent).
void applyGearLevels(const GearLevels& levels);

}  // namespace castaway::sim
