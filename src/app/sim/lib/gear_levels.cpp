/*
 * Translates the text of the gear option into levels and writes levels into the current game's
 * fate gear. Parsing and applying are separate steps, joined by a plain GearLevels value that can
 * be kept and reported. One table ties each track's option name to its field and its top level, so
 * the parser needs no branch per track.
 */
#include "app/sim/lib/gear_levels.h"

#include <charconv>

#include "profile/fate_gear_data.h"

namespace castaway::sim {

namespace {

// The top level of each track, read from the gear's own tables.
struct TrackSpec {
  std::string_view name;
  // Pointer to member: it names the field to set in whichever GearLevels the parser is filling.
  int GearLevels::*level;
  int top;
};

// Levels index the table from 0, so 16 entries make 15 the top level.
constexpr int topOf(std::size_t tableSize) {
  return static_cast<int>(tableSize) - 1;
}

constexpr TrackSpec kTracks[] = {
    {"ssr", &GearLevels::ssr, topOf(FateGearData::SSRAry.size())},
    {"food", &GearLevels::food, topOf(FateGearData::foodAry.size())},
    {"water", &GearLevels::water, topOf(FateGearData::waterAry.size())},
    {"medic", &GearLevels::medic, topOf(FateGearData::medicAry.size())},
    {"earn", &GearLevels::earn, topOf(FateGearData::earnAry.size())},
    {"daily", &GearLevels::daily, topOf(FateGearData::dailyAry.size())},
};

}  // namespace

bool parseGearLevels(std::string_view text, GearLevels& out, std::string& why) {
  // Filled locally and copied to out at the end, so a failure leaves the caller's levels
  // untouched.
  GearLevels levels;
  if (text.empty()) {
    why = "--gear needs track=level pairs, e.g. ssr=3,food=2";
    return false;
  }
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // After "ssr=3," the remaining text is empty, which the loop would otherwise take for a normal
    // end.
    if (comma != std::string_view::npos && text.empty()) {
      why = "--gear ends with a comma";
      return false;
    }
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      why = "--gear item \"" + std::string(item) + "\" is not track=level";
      return false;
    }
    const std::string_view name = item.substr(0, eq);
    const std::string_view value = item.substr(eq + 1);
    const TrackSpec* track = nullptr;
    for (const TrackSpec& t : kTracks) {
      if (t.name == name) track = &t;
    }
    if (track == nullptr) {
      why = "--gear has no track \"" + std::string(name) +
            "\" (tracks: ssr, food, water, medic, earn, daily)";
      return false;
    }
    int level = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), level);
    // from_chars accepts a minus sign and stops at the first character that does not fit, so "-1"
    // needs the range test and "3x" the end test.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || level < 0 ||
        level > track->top) {
      why = "--gear " + std::string(name) + " level must be a whole number from 0 to " +
            std::to_string(track->top) + ", not \"" + std::string(value) + "\"";
      return false;
    }
    // A repeated track overwrites the earlier value: "ssr=3,ssr=5" leaves 5.
    levels.*(track->level) = level;
  }
  out = levels;
  return true;
}

// Stores the levels as given; the range check is in parseGearLevels.
void applyGearLevels(const GearLevels& levels) {
  FateGearData& gear = FateGearData::fateData();
  gear.SSRLv() = levels.ssr;
  gear.foodLv() = levels.food;
  gear.waterLv() = levels.water;
  gear.medicLv() = levels.medic;
  gear.earnMoneyLv() = levels.earn;
  gear.dailyBonusLv() = levels.daily;
}

}  // namespace castaway::sim
