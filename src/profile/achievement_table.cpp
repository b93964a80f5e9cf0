/*
 * Builds a new registry from the constant rows, adding them in table order, so platinum goes in
 * last.
 */
#include "profile/achievement_table.h"

#include <string>

namespace castaway {

AchievementMap defaultAchievements() {
  AchievementMap map;
  for (const AchievementDefault& row : kDefaultAchievements) {
    map.add(AchievementData::Create(std::string(row.key), row.target, 0, row.bonus));
  }
  return map;
}

}  // namespace castaway
