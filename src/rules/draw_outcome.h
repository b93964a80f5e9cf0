#pragma once

#include <cstdint>

#include "rules/card_data.h"
#include "rules/refusal.h"

namespace castaway {

// What one press of the draw button did (PlayerData::draw).
enum class DrawKind {
  drawn,          // a card was drawn and added, an SSR too unless it was fatal
  fatalSsr,       // an SSR drawn while crazed: the card is added and the castaway is dead
  noMoney,        // less money than a draw costs: nothing changed
  nothingPicked,  // the money went but no card could be picked (every weight 0)
  comboOver,      // combo100: no card came (no money left), so the run's draws are over
};

struct DrawOutcome {
  DrawKind kind = DrawKind::noMoney;
  Refusal why = Refusal::none;  // noMoney when the money was short (combo100's end too)
  std::int32_t card = -1;       // the card added to the inventory, or -1
  // An SSR's fatesand (the fatal one's too), credited to the run's tally
  // and to the profile by the draw.
  float fatesand = 0.0f;

  bool ssr() const { return card == CardData::SSR; }
  // As drawCard answers: the card drawn, -1 when none came, -2 for the fatal SSR.
  std::int32_t code() const {
    if (kind == DrawKind::fatalSsr) return -2;
    return kind == DrawKind::drawn ? card : -1;
  }
};

}  // namespace castaway
