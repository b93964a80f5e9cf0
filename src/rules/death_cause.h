#pragma once

#include <cstdint>
#include <optional>

namespace castaway {

// The five ways a run ends in death, by the numbers a run holds in
// dieReason: a crazed mind at night, hunger, thirst, an SSR drawn while
// crazed, and the night that ends the last day of the deadline.
enum class DeathCause : std::int32_t {
  crazy = 0,
  hunger = 1,
  thirst = 2,
  ssrCrazy = 3,
  deadline = 4
};

// The cause a stored number names; none for any other number.
constexpr std::optional<DeathCause> deathCauseOf(std::int32_t reason) {
  if (reason < static_cast<std::int32_t>(DeathCause::crazy) ||
      reason > static_cast<std::int32_t>(DeathCause::deadline)) {
    return std::nullopt;
  }
  return static_cast<DeathCause>(reason);
}

}  // namespace castaway
