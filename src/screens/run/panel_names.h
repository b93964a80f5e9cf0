#pragma once

#include <string_view>

// The names of the panels the screens switch to: the names of their root
// objects, which the screen manager matches exactly. Which panels exist, and
// in which order, is for assets/layouts/main.json to say.
namespace castaway::panels {

inline constexpr std::string_view kTitle = "titlePanel";
inline constexpr std::string_view kGame = "gamePanel";
inline constexpr std::string_view kGameOver = "gameOverPanel";
inline constexpr std::string_view kOpening = "openningPanel";
inline constexpr std::string_view kRecords = "rankPanel";
inline constexpr std::string_view kEnding = "WinPanel";

}  // namespace castaway::panels
