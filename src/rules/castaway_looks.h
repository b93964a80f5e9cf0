#pragma once

#include <cstdint>

namespace castaway {

class PlayerData;

// How the castaway looks after a draw, which the game screen's comic shows:
// crazed first, then weak with hunger, then with thirst (a need below
// WEAK_NEED), otherwise well.
enum class Looks { well, crazed, starving, parched };
inline constexpr std::int32_t WEAK_NEED = 30;
Looks looksOf(const PlayerData& run);

}  // namespace castaway
