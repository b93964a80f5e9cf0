#include "profile/achievement_data.h"

#include <cstring>

#include "platform/core/same_text.h"

namespace castaway {

namespace {

constexpr std::size_t kMinSlots = 16;

// A hash of the id's length and of its first and last eight bytes: the ids
// are short names that differ near one end ("daily_draw500",
// "daily_draw1000"), so this tells them apart without reading every byte.
// Ids that still collide are told apart by comparing keys.
std::uint64_t idHash(std::string_view id) {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  if (id.size() >= 8) {
    std::memcpy(&head, id.data(), 8);
    std::memcpy(&tail, id.data() + id.size() - 8, 8);
  } else {
    for (const char c : id) head = (head << 8) | static_cast<unsigned char>(c);
    tail = head;
  }
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ id.size();
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

}  // namespace

std::size_t AchievementMap::searchIndex(std::string_view id) const {
  if (index_.empty()) return kNowhere;
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = idHash(id) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = index_[slot];
    if (held == 0) return kNowhere;
    if (sameText(entries_[held - 1].achievementKey, id)) {
      next_ = held;
      return held - 1;
    }
  }
}

std::optional<std::size_t> AchievementMap::indexOf(std::string_view id) const {
  const std::size_t i = positionOf(id);
  if (i == kNowhere) return std::nullopt;
  return i;
}

void AchievementMap::add(AchievementData data) {
  // A key already present keeps its place and takes the new record.
  if (AchievementData* existing = find(data.achievementKey)) {
    *existing = std::move(data);
    return;
  }
  entries_.push_back(std::move(data));
  if (entries_.size() * 2 > index_.size()) {
    rebuildIndex(index_.empty() ? kMinSlots : index_.size() * 2);
  } else {
    insertIntoIndex(entries_.size() - 1);
  }
}

void AchievementMap::rebuildIndex(std::size_t slotCount) {
  index_.assign(slotCount, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) insertIntoIndex(i);
}

void AchievementMap::insertIntoIndex(std::size_t position) {
  const std::size_t mask = index_.size() - 1;
  std::size_t slot = idHash(entries_[position].achievementKey) & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<std::uint32_t>(position + 1);
}

}  // namespace castaway
