/*
 * Converts the achievement registry to and from the records the save file holds. Decoding checks a
 * whole record before any of it reaches the map; one that fails is replaced from the shipped table
 * or dropped, and its reason goes to the caller. Encoding checks nothing and writes each field at
 * the position decoding reads, so the two must change together.
 */
#include "profile/achievement_file.h"

#include <algorithm>
#include <cstdint>

#include "profile/achievement_table.h"

namespace castaway {

namespace {

constexpr std::size_t kFieldCount = 5;

// Null when the field holds another type. The index is not checked, so decodeRecord compares the
// record's size first.
template <class T>
const T* field(const SaveRecord& record, std::size_t index) {
  return std::get_if<T>(&record[index]);
}

// The result is false on every call, so a check can store its reason and reject the record in one
// return.
bool fail(std::string& why, const std::string& id, std::string_view reason) {
  why = "record \"" + id + "\": " + std::string(reason);
  return false;
}

// One stored record as a registry entry; false when it cannot be one.
bool decodeRecord(const std::string& id, const SaveRecord& record, AchievementData& out,
                  std::string& why) {
  if (record.size() != kFieldCount) {
    return fail(why, id, "holds " + std::to_string(record.size()) + " fields, expected 5");
  }
  const std::string* key = field<std::string>(record, 0);
  const std::int32_t* target = field<std::int32_t>(record, 1);
  const std::int32_t* cur = field<std::int32_t>(record, 2);
  const std::int32_t* bonus = field<std::int32_t>(record, 3);
  const bool* received = field<bool>(record, 4);
  if (key == nullptr || target == nullptr || cur == nullptr || bonus == nullptr ||
      received == nullptr) {
    std::string types;
    for (const SaveField& f : record) {
      if (!types.empty()) types += ",";
      types += saveFieldTypeName(f);
    }
    return fail(why, id, "fields are (" + types + "), expected (string,int32,int32,int32,bool)");
  }
  if (*key != id) return fail(why, id, "names itself \"" + *key + "\"");
  if (*target < 1) return fail(why, id, "target " + std::to_string(*target) + " is below 1");
  // Progress equal to the target is allowed. Beyond it, say 7 of 5, complete() would be false, as
  // it tests for equality.
  if (*cur < 0 || *cur > *target) {
    return fail(why, id,
                "progress " + std::to_string(*cur) + " is outside 0.." + std::to_string(*target));
  }
  if (*bonus < 1 || *bonus > 3) {
    return fail(why, id, "reward tier " + std::to_string(*bonus) + " is outside 1..3");
  }
  // Create clears the collected flag, so the stored one is set afterwards.
  out = AchievementData::Create(*key, *target, *cur, *bonus);
  out.received = *received;
  return true;
}

}  // namespace

void decodeAchievements(const AchievementRecords& records, AchievementMap& out,
                        std::vector<std::string>& problems) {
  AchievementMap map;
  for (const auto& [id, record] : records) {
    std::string why;
    // Only ids already in the map count as repeats. A bad first record of a shipped id has put its
    // default there, so a good second one is dropped; for any other id the second is taken.
    if (map.find(id) != nullptr) {
      // The first record of an id is the one kept; a repeat is left out.
      problems.push_back("record \"" + id + "\": appears twice; the repeat is left out");
      continue;
    }
    AchievementData data;
    if (decodeRecord(id, record, data, why)) {
      map.add(std::move(data));
      continue;
    }
    // A name of its own: a lambda cannot capture a structured binding in clang 14.
    const std::string& key = id;
    const auto row = std::find_if(kDefaultAchievements.begin(), kDefaultAchievements.end(),
                                  [&key](const AchievementDefault& d) { return d.key == key; });
    if (row == kDefaultAchievements.end()) {
      problems.push_back(why + "; left out");
      continue;
    }
    problems.push_back(why + "; it starts over");
    // Uses the id, since the record's own key may be missing or different.
    map.add(AchievementData::Create(id, row->target, 0, row->bonus));
  }
  out = std::move(map);
}

void encodeAchievements(const AchievementMap& map, AchievementRecords& out) {
  const auto& entries = map.entries();
  // Entry i goes to record i; AchievementMgr::fillStoredForm relies on this when it rewrites
  // single records.
  out.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) encodeAchievement(entries[i], out[i]);
}

void encodeAchievement(const AchievementData& data, AchievementRecords::value_type& out) {
  auto& [id, record] = out;
  // Assigning into fields that already hold the same types reuses their
  // storage: after the first save, nothing here allocates.
  id = data.achievementKey;
  record.resize(kFieldCount);
  // The key is stored twice, and decodeRecord rejects a record whose two copies differ.
  record[0] = data.achievementKey;
  record[1] = std::int32_t{data.target};
  record[2] = std::int32_t{data.cur};
  record[3] = std::int32_t{data.bonus};
  record[4] = data.received;
}

}  // namespace castaway
