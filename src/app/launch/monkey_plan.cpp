/*
 * Turns the text of the --monkey flag into a seed and a step count, and works out the start and
 * the kind of player from the seed alone. Nothing here keeps state, so equal seeds give equal
 * answers.
 */
#include "app/launch/monkey_plan.h"

#include <charconv>

namespace castaway {

namespace {

template <class T>
bool wholeNumber(std::string_view text, T& out) {
  // from_chars skips no blanks and reports a number too large for T, so "7 " and an overflowing
  // seed both fail.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<MonkeyPlan> parseMonkeyPlan(std::string_view text, std::string& why) {
  MonkeyPlan plan;
  const std::size_t colon = text.find(':');
  const std::string_view seed = text.substr(0, colon);
  if (!wholeNumber(seed, plan.seed)) {
    why = "--monkey takes SEED or SEED:STEPS with whole numbers, not \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  if (colon != std::string_view::npos) {
    const std::string_view steps = text.substr(colon + 1);
    if (!wholeNumber(steps, plan.steps) || plan.steps < 1) {
      why = "--monkey needs a step count of at least 1 after the colon, not \"" +
            std::string(steps) + "\"";
      return std::nullopt;
    }
  }
  return plan;
}

std::optional<RunKind> monkeyStartRun(std::uint64_t seed) {
  const std::uint64_t turn = seed % (kRunKinds.size() + 1);
  if (turn == 0) return std::nullopt;
  return kRunKinds[turn - 1];
}

MonkeyPlayer monkeyPlayer(std::uint64_t seed) {
  // The division moves on once per full round of starts: seed 13 has 13 % 6 = 1, the first run
  // kind, and 13 / 6 % 3 = 2, the rescued player.
  switch (seed / (kRunKinds.size() + 1) % 3) {
    case 1:
      return MonkeyPlayer::returning;
    case 2:
      return MonkeyPlayer::rescued;
    default:
      return MonkeyPlayer::fresh;
  }
}

LocalDateTime monkeyClockStart() {
  return LocalDateTime::fromCivil(2026, 1, 1, 22);
}

}  // namespace castaway
