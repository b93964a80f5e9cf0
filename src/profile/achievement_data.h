#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/same_text.h"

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
// Every night reports a dozen ids, so an id is found through a small hash
// index of positions rather than by comparing it with each key in turn.
// Reports mostly come in runs of neighbouring ids (a night's draw group,
// then its survival group; the trade group after a deal), so the id after
// the one found last is tried first, with one comparison.
class AchievementMap {
 public:
  AchievementData* find(std::string_view id) {
    const std::size_t i = positionOf(id);
    return i == kNowhere ? nullptr : &entries_[i];
  }
  const AchievementData* find(std::string_view id) const {
    const std::size_t i = positionOf(id);
    return i == kNowhere ? nullptr : &entries_[i];
  }
  // The position of an id in registry order, or nothing when it is not here.
  std::optional<std::size_t> indexOf(std::string_view id) const;
  // The same with kNowhere for a missing id (cheaper on the hot path than
  // an optional, which makes the compiler go through memory).
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  std::size_t positionOf(std::string_view id) const {
    const std::size_t next = next_;
    if (next < entries_.size() && sameText(entries_[next].achievementKey, id)) {
      next_ = next + 1;
      return next;
    }
    return searchIndex(id);
  }
  void add(AchievementData data);
  const std::vector<AchievementData>& entries() const { return entries_; }
  AchievementData& at(std::size_t index) { return entries_[index]; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  // The hash index's answer; remembers where to look first next time.
  std::size_t searchIndex(std::string_view id) const;
  void rebuildIndex(std::size_t slotCount);
  void insertIntoIndex(std::size_t position);

  std::vector<AchievementData> entries_;
  // Open addressing, at most half full: 0 is a free slot, otherwise the
  // entry's position + 1. Its size is 0 or a power of two.
  std::vector<std::uint32_t> index_;
  // The position after the last id found: only a guess, checked before use.
  mutable std::size_t next_ = 0;
};

}  // namespace castaway
