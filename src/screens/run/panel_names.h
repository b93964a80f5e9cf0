#pragma once

#include <array>
#include <string_view>

// The names of the six panels: the names of their root objects, which the
// screen manager matches exactly, and of their layout files.
namespace castaway::panels {

inline constexpr std::string_view kTitle = "titlePanel";
inline constexpr std::string_view kGame = "gamePanel";
inline constexpr std::string_view kGameOver = "gameOverPanel";
inline constexpr std::string_view kOpening = "openningPanel";
inline constexpr std::string_view kRecords = "rankPanel";
inline constexpr std::string_view kEnding = "WinPanel";

inline constexpr std::array<std::string_view, 6> kAll = {kTitle,   kGame,    kGameOver,
                                                         kOpening, kRecords, kEnding};

// How far a panel slides to leave the screen: just past the 800-unit canvas.
inline constexpr float kSlideAway = 805.0f;
// Seconds of every panel movement.
inline constexpr double kMoveSeconds = 0.5;

}  // namespace castaway::panels
