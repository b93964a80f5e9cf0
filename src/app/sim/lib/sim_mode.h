#pragma once

#include <optional>
#include <string_view>

namespace castaway::sim {

// The ways a run can be played, as the title screen offers them. Hard is
// normal play with a 60-day limit.
enum class SimMode { normal, hard, trade, survive, combo100 };

std::string_view modeName(SimMode mode);
std::optional<SimMode> parseMode(std::string_view name);

}  // namespace castaway::sim
