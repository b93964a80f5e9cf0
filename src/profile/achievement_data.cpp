#include "profile/achievement_data.h"

namespace castaway {

AchievementData* AchievementMap::find(std::string_view id) {
  for (AchievementData& data : entries_) {
    if (data.achievementKey == id) return &data;
  }
  return nullptr;
}

const AchievementData* AchievementMap::find(std::string_view id) const {
  for (const AchievementData& data : entries_) {
    if (data.achievementKey == id) return &data;
  }
  return nullptr;
}

void AchievementMap::add(AchievementData data) {
  // A key already present keeps its place and takes the new record.
  if (AchievementData* existing = find(data.achievementKey)) {
    *existing = std::move(data);
    return;
  }
  entries_.push_back(std::move(data));
}

}  // namespace castaway
