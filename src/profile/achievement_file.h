#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/save/save_store.h"
#include "profile/achievement_data.h"

namespace castaway {

// The registry's file and the one tag that holds the whole map.
inline constexpr std::string_view kAchievementFile = "achievementData.txt";
inline constexpr std::string_view kAchievementTag = "all";

// The map as the file holds it: achievement id -> record of five fields,
// in this order: achievementKey (string), target, cur, bonus (int32),
// received (bool).
using AchievementRecords = SavePairs<std::string, SaveRecord>;

// Reads stored records into `out`, in their stored order. A record of the
// wrong shape or with values no registry can hold (an id that is not its
// key, a target below 1, progress outside 0..target, a tier outside 1..3)
// is not taken: an achievement of the shipped table starts over in its
// place (progress 0, reward not collected), any other id is left out, and a
// second record of an id is left out. The good records are kept as they
// are, so a reward collected stays collected. Each record not taken adds
// its reason to `problems`.
void decodeAchievements(const AchievementRecords& records, AchievementMap& out,
                        std::vector<std::string>& problems);

// Writes the registry into `out`. The storage of an earlier call is
// assigned in place, so that steady saving does not allocate.
void encodeAchievements(const AchievementMap& map, AchievementRecords& out);
// Writes one record (its id and its five fields) into `out`, in place.
void encodeAchievement(const AchievementData& data, AchievementRecords::value_type& out);

}  // namespace castaway
