#pragma once

#include <cstdint>

namespace castaway {

class PlayerData;

// What puts the castaway's life at stake now, so the game screen can show
// it before it kills: an SSR drawn by a crazed mind ends the run at once
// (the draw's own test), and a need below DANGER_NEED is one bad night from
// the end (the first-aid kit is offered then).
inline constexpr std::int32_t DANGER_NEED = 20;

struct Danger {
  bool ssrFatal = false;  // the next SSR drawn kills
  bool hp = false;        // health below DANGER_NEED
  bool water = false;
  bool mind = false;

  bool lowNeed() const { return hp || water || mind; }
  bool operator==(const Danger&) const = default;
};

// Whether an SSR drawn now would be fatal.
bool ssrWouldKill(const PlayerData& run);
Danger dangerOf(const PlayerData& run);

}  // namespace castaway
