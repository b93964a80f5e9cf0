#pragma once

#include <string>
#include <string_view>

namespace castaway::sim {

// Whether a name is one of the game's talents (the rolled ones and
// "collector", which only a saved list can hold).
bool isTalentName(std::string_view name);

// All talent names, comma separated, for error messages.
std::string talentNameList();

}  // namespace castaway::sim
