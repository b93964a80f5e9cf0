#pragma once

#include <string>
#include <string_view>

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
// key, a target below 1, progress outside 0..target, a tier outside 1..3, an
// id twice) refuses the whole map: false, with the reason in `why`.
bool decodeAchievements(const AchievementRecords& records, AchievementMap& out, std::string& why);

// Writes the registry into `out`. The storage of an earlier call is
// assigned in place, so that steady saving does not allocate.
void encodeAchievements(const AchievementMap& map, AchievementRecords& out);
// Writes one record (its id and its five fields) into `out`, in place.
void encodeAchievement(const AchievementData& data, AchievementRecords::value_type& out);

// Copies a file's tags under a new name ("<name>.kept", "<name>.kept-2", ...)
// that nothing holds yet, so that the next write of `name` cannot destroy the
// old data. Returns the name of the copy.
SaveResult<std::string> copyFileAside(SaveStore& store, std::string_view name, const TagMap& tags);

}  // namespace castaway
