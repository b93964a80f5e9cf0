#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/launch/launch_options.h"
#include "platform/context/game_context.h"

namespace castaway {

// The whole of `castaway --headless --monkey SEED[:STEPS]`, on the game
// that bootstrapGame made for these options:
//
//   monkey: seed 7, 2000 steps, from a new hard run, data in /tmp/m7
//
// then, on a new profile, the profile of the seed's kind of player
// (monkeyPlayer), then the game as a player starts it (the logos, then the title, or a new
// run of the --new-run mode, else of the mode the seed picks, see
// monkeyStartRun), the monkey's steps under a MonkeyGuard, the quit that
// stores the profile and the run, and last a fresh start on the same data
// directory that must load every save with nothing kept aside.
//
// Exit codes: 0 when all held; 1 with "monkey: seed S step K: WHY" and the
// command that replays it on standard error when a step found a fault or
// the saves did not load again; what a crash or the sanitizers give, and
// MonkeyGuard::kExitHung, after their own lines naming the step.
int runMonkey(const LaunchOptions& options, std::unique_ptr<GameContext> context, std::ostream& out,
              std::ostream& err);

// The command line that replays a monkey run, up to "--monkey": the game's
// flags that change what the run meets (mode, language, settings, a seed of
// the game's own, a clock of its own, a start mode).
std::string monkeyReplayCommand(const LaunchOptions& options);

}  // namespace castaway
