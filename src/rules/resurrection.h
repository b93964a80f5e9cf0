#pragma once

#include <cstdint>

#include "rules/refusal.h"

namespace castaway {

class PlayerData;

// A dead run bought back for the profile's RESURRECTION_MONEY in fatesand.

// The price against the balance, as the game-over screen shows it.
struct ResurrectionPrice {
  std::int32_t price = 0;
  float balance = 0.0f;
  bool affordable = false;  // the balance holds the price
  float shortBy = 0.0f;     // what the balance lacks, 0 when affordable
};
ResurrectionPrice resurrectionPrice();

// A resurrection: refused, with nothing changed, for a run that is not dead
// (notDead, also a second press while the game-over screen slides away),
// a run that was won (runWon) or a balance below the price
// (shortOfFatesand); otherwise the price is charged and the run comes back
// (PlayerData::resurrection: healthy, full needs, saved at once).
struct Resurrection {
  bool revived = false;
  Refusal why = Refusal::none;
  ResurrectionPrice price;  // as it stood before
};
Resurrection resurrect(PlayerData& run);

}  // namespace castaway
