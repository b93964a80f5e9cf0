#pragma once

#include <optional>
#include <string_view>

#include "rules/mode_entry.h"

namespace castaway::sim {

// The ways a run can be played are the title's mode entries; the simulator
// names them as the game does (normal, hard, trade, survive, combo100).
using SimMode = RunKind;

inline std::string_view modeName(SimMode mode) {
  return runKindName(mode);
}
inline std::optional<SimMode> parseMode(std::string_view name) {
  return runKindNamed(name);
}

}  // namespace castaway::sim
