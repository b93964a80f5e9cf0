#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/sim/lib/career_tally.h"
#include "app/sim/lib/run_loop.h"
#include "app/sim/lib/sim_options.h"

namespace castaway::sim {

// The fate gear screen's purchases by a policy, on the current game's
// profile: what was bought and for how much.
struct GearPurchase {
  int levels = 0;
  float spent = 0.0f;
};
GearPurchase buyGear(GearPolicy policy, int reserve);

// The current game's fate gear levels.
GearLevels currentGearLevels();

// One player's career, from a new profile (a game of its own, in memory)
// to the first victory or the run cap: each calendar day the title pays
// the daily bonus, the fate gear screen gives its free videos and sells
// gear by the policy, then the day's runs are played, the modes in turn
// (a paid mode charges its fee first, and is passed over when the balance
// lacks it), each followed by another visit to the fate gear screen. The
// runs are played by the game's own rules as `runs` plays them, with the
// first-aid kit's video and the resurrection policy.
class CareerPlayer {
 public:
  explicit CareerPlayer(const CareerOptions& options);

  // Plays the career seeded with `seed` (its runs' seeds come from it) and
  // adds its points to `tally`'s chart; the result is left to the caller.
  CareerResult play(std::uint64_t seed, CareerTally& tally);

 private:
  const CareerOptions& options_;
  std::unique_ptr<Strategy> strategy_;
};

}  // namespace castaway::sim
