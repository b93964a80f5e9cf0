#pragma once

#include <array>
#include <string_view>

#include "profile/achievement_data.h"

namespace castaway {

// One row of the shipped achievement table: id, target and reward tier.
struct AchievementDefault {
  std::string_view key;
  int target;
  int bonus;
};

// The 32 achievements of a new profile, in the order the achievement list
// shows them. "platinum" comes last: the registry completes it itself once
// the 31 before it are complete.
inline constexpr std::array<AchievementDefault, 32> kDefaultAchievements = {{
    {"dieType1", 1, 1},
    {"dieType2", 1, 1},
    {"dieType3", 1, 1},
    {"dieType4", 1, 1},
    {"dieType5", 1, 1},
    {"heal_fever", 1, 1},
    {"clear", 1, 2},
    {"hard_clear", 1, 3},
    {"survival_mode_60", 60, 2},
    {"trade_mode", 1, 2},
    {"draw100_mode", 1, 2},
    {"daily_draw50", 50, 1},
    {"daily_draw100", 100, 1},
    {"daily_draw500", 500, 2},
    {"daily_draw1000", 1000, 2},
    {"daily_draw2000", 2000, 3},
    {"survival_10", 10, 1},
    {"survival_50", 50, 1},
    {"survival_100", 100, 2},
    {"survival_200", 200, 2},
    {"survival_300", 300, 3},
    {"trade_1", 1, 1},
    {"trade_10", 10, 1},
    {"trade_100", 100, 2},
    {"trade_500", 500, 2},
    {"trade_1000", 1000, 3},
    {"lvup_1", 1, 1},
    {"lvup_10", 10, 1},
    {"lvup_20", 20, 2},
    {"lvup_30", 30, 2},
    {"lvup_40", 40, 3},
    {"platinum", 1, 3},
}};

// A registry holding the shipped table, every entry at progress 0 and not
// collected.
AchievementMap defaultAchievements();

}  // namespace castaway
