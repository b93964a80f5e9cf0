#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "rules/mode_entry.h"

namespace castaway {

// What a monkey run is asked to do: `steps` random inputs drawn from `seed`.
// The same plan on the same start (a fresh data directory) plays the same
// inputs, so "--monkey S:K" replays a run up to its step K.
struct MonkeyPlan {
  // Steps when the flag names only a seed.
  static constexpr int kDefaultSteps = 2000;

  std::uint64_t seed = 0;
  int steps = kDefaultSteps;
};

// Reads "SEED" or "SEED:STEPS" (whole numbers, at least one step); nothing,
// with the reason in `why`, for anything else.
std::optional<MonkeyPlan> parseMonkeyPlan(std::string_view text, std::string& why);

// Where a monkey run without --new-run begins, so that seeds in turn cover
// the title and every mode: seed 0, 6, 12... on the title, the others on a
// new run of normal, hard, trade, survive and combo100 in that order.
std::optional<RunKind> monkeyStartRun(std::uint64_t seed);

// The player a monkey run of a seed plays, so that every start is tried by
// each kind: seeds 0 to 5 a new player, 6 to 11 a returning one, 12 to 17
// one rescued once, then again from 18. A new profile is made into the
// kind before the game starts: a returning player holds kMonkeyFatesand
// (the fate gear button and level-ups within reach), a rescued one also
// the mark of a won run (the challenge panel with the paid modes, and the
// ending's replay). A profile that holds fatesand already is left as it is.
enum class MonkeyPlayer { fresh, returning, rescued };
MonkeyPlayer monkeyPlayer(std::uint64_t seed);
inline constexpr float kMonkeyFatesand = 100.0f;

// Where the clock of a monkey run starts: 22:00 on 1 January 2026. The
// game's virtual time moves it on, so a replay meets the same dates and
// times, and a long run crosses midnight into a new day.
LocalDateTime monkeyClockStart();

}  // namespace castaway
