#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace castaway {

// One achievement: its target, progress so far, reward tier (1 to 3) and
// whether its reward was collected.
struct AchievementData {
  std::string achievementKey;
  int target = 1;
  int cur = 0;
  int bonus = 1;
  bool received = false;

  static AchievementData Create(std::string key, int targetValue, int curValue, int bonusValue) {
    return AchievementData{std::move(key), targetValue, curValue, bonusValue, false};
  }
  bool complete() const { return cur == target; }
};

// The registry: achievement id -> record, in insertion (registry) order.
class AchievementMap {
 public:
  AchievementData* find(std::string_view id);
  const AchievementData* find(std::string_view id) const;
  void add(AchievementData data);
  const std::vector<AchievementData>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<AchievementData> entries_;
};

}  // namespace castaway
