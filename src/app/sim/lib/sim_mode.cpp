/*
 * Translates modes to names and back through one table, so both directions agree. A mode absent
 * from the table is called normal, while an unknown name gives an empty optional that the caller
 * can report as an error.
 */
#include "app/sim/lib/sim_mode.h"

namespace castaway::sim {

namespace {

struct ModeName {
  SimMode mode;
  std::string_view name;
};

constexpr ModeName kModes[] = {{SimMode::normal, "normal"},
                               {SimMode::hard, "hard"},
                               {SimMode::trade, "trade"},
                               {SimMode::survive, "survive"},
                               {SimMode::combo100, "combo100"}};

}  // namespace

std::string_view modeName(SimMode mode) {
  for (const ModeName& m : kModes) {
    if (m.mode == mode) return m.name;
  }
  return "normal";
}

std::optional<SimMode> parseMode(std::string_view name) {
  for (const ModeName& m : kModes) {
    if (m.name == name) return m.mode;
  }
  return std::nullopt;
}

}  // namespace castaway::sim
