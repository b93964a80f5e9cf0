#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/lib/gear_levels.h"

namespace castaway::sim {

inline constexpr int kCardCount = 12;

// A card's short name for the reports, by card id.
std::string_view cardName(int id);

// One card of the draw table.
struct CardOdds {
  int id = 0;
  std::string expectedText;  // the run's own chance text, e.g. "33.60%"
  double expected = 0.0;     // the same in percent
  std::int64_t count = 0;    // times it was drawn
};

// What `draws` prints.
struct DrawsReport {
  std::int64_t draws = 0;
  std::uint64_t seed = 1;
  std::vector<std::string> talents;
  GearLevels gear;
  std::array<CardOdds, kCardCount> cards{};
  double seconds = 0.0;

  // Observed share of one card, in percent.
  double observed(int id) const;
  // The largest gap between expected and observed, in percentage points.
  double largestGap() const;
};

nlohmann::ordered_json drawsReportJson(const DrawsReport& report);
std::string drawsReportText(const DrawsReport& report);

}  // namespace castaway::sim
