#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/launch/script_runner.h"

namespace castaway {

// Test-only states that a script puts in place at once with
// `fixture NAME ARGUMENT`: what a player reaches only by long play or by
// chance, so that an end-to-end test reaches a screen the same way every
// time. The game itself never uses them.
//
//   fixture fatesand AMOUNT   the profile's balance becomes AMOUNT (0 or
//                             more), stored and announced as any change is
//   fixture die CAUSE         the current run dies of CAUSE (0 to 4) and the
//                             game screen's way to the game over follows:
//                             the game-over screen, then the run is closed
//   fixture ssr COUNT         the current run holds COUNT SSR cards
//   fixture draw CARD         the current run's next draws give card CARD
//                             (0 to 11) only, until its weights are set anew
//   fixture needs HP WATER MIND
//                             the current run's health, water and mind
//                             (each 0 to 100), its mind state following
//   fixture day DAY           the current run is on day DAY (1 or more)
//
// The fixtures that change the run redraw the game screen when it is in
// front.
//
// `text` is what follows "fixture" on the line.

// Why `text` is no fixture; nothing when it is one.
std::optional<std::string> checkFixture(std::string_view text);
// Puts the fixture in place; fails when it cannot (no main scene yet).
CommandResult runFixture(std::string_view text);

}  // namespace castaway
