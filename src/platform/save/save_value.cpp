/*
 * Gives the type names of save values and does the heavier work of TagMap, an ordered list of tags
 * searched from the front. The vectors items_ and fresh_ run in parallel, stale_ counts the zeros
 * in fresh_, and next_ is the slot where the next set looks first. A recycled map goes through
 * markAllStale(), then its sets, then dropStale(), which removes what was not set.
 */
#include "platform/save/save_value.h"

#include <atomic>

#include "platform/core/same_text.h"

namespace castaway {

// The table is indexed by the alternative held, so its order must follow SaveValue's; the
// assertion checks only the count and would not catch two names swapped.
std::string_view saveTypeName(const SaveValue& value) {
  static constexpr std::string_view kNames[] = {
      "int32",
      "int64",
      "float",
      "bool",
      "string",
      "string[]",
      "int32[]",
      "map<int32,string>",
      "map<int32,float>",
      "map<int32,int32>",
      "map<string,float>",
      "map<string,record>",
  };
  static_assert(std::size(kNames) == std::variant_size_v<SaveValue>);
  return kNames[value.index()];
}

std::string_view saveFieldTypeName(const SaveField& field) {
  static constexpr std::string_view kNames[] = {"int32", "int64", "float", "bool", "string"};
  static_assert(std::size(kNames) == std::variant_size_v<SaveField>);
  return kNames[field.index()];
}

namespace {

// Tokens come from blocks of a process-wide counter, so that games on many
// threads stamp their maps without contending for one counter. 2^64 blocks
// of 2^20 tokens do not run out.
std::atomic<std::uint64_t> nextTokenBlock{1};
constexpr unsigned kTokenBlockBits = 20;

// Each thread numbers from its own block and touches the shared counter only when the block is
// used up; next and end both start at 0, so the first call takes a block. The counter starts at 1,
// so the first block runs from 1048576 to 2097151 and 0 stays free to mean no token.
std::uint64_t freshToken() {
  thread_local std::uint64_t next = 0;
  thread_local std::uint64_t end = 0;
  if (next == end) {
    next = nextTokenBlock.fetch_add(1, std::memory_order_relaxed) << kTokenBlockBits;
    end = next + (std::uint64_t{1} << kTokenBlockBits);
  }
  return next++;
}

}  // namespace

TagMap& TagMap::operator=(const TagMap& other) {
  if (this != &other) {
    items_ = other.items_;
    fresh_ = other.fresh_;
    stale_ = other.stale_;
  }
  next_ = 0;
  token_ = 0;
  return *this;
}

TagMap::TagMap(TagMap&& other) noexcept
    : items_(std::move(other.items_)),
      fresh_(std::move(other.fresh_)),
      stale_(std::exchange(other.stale_, 0)),
      next_(std::exchange(other.next_, 0)),
      token_(std::exchange(other.token_, 0)) {
  other.items_.clear();
  other.fresh_.clear();
}

TagMap& TagMap::operator=(TagMap&& other) noexcept {
  if (this != &other) {
    items_ = std::move(other.items_);
    fresh_ = std::move(other.fresh_);
    stale_ = std::exchange(other.stale_, 0);
    next_ = std::exchange(other.next_, 0);
    token_ = std::exchange(other.token_, 0);
    other.items_.clear();
    other.fresh_.clear();
  }
  return *this;
}

const SaveValue* TagMap::find(std::string_view tag) const {
  for (const Item& item : items_) {
    if (sameText(item.first, tag)) return &item.second;
  }
  return nullptr;
}

SaveValue* TagMap::find(std::string_view tag) {
  // The caller may change the value through the pointer.
  token_ = 0;
  for (Item& item : items_) {
    if (sameText(item.first, tag)) return &item.second;
  }
  return nullptr;
}

// Reached when the guess at next_ missed, so it scans from the front. A new item is fresh from the
// start and leaves stale_ as it is.
SaveValue& TagMap::searchSlot(std::string_view tag) {
  std::size_t i = 0;
  while (i < items_.size() && !sameText(items_[i].first, tag)) ++i;
  if (i == items_.size()) {
    items_.emplace_back(std::string(tag), SaveValue{});
    fresh_.push_back(1);
    next_ = i + 1;
  } else {
    markFresh(i);
  }
  return items_[i].second;
}

void TagMap::append(std::string tag, SaveValue value) {
  token_ = 0;
  items_.emplace_back(std::move(tag), std::move(value));
  fresh_.push_back(true);
}

void TagMap::clear() {
  items_.clear();
  fresh_.clear();
  stale_ = 0;
  next_ = 0;
  token_ = 0;
}

void TagMap::markAllStale() {
  fresh_.assign(items_.size(), false);
  stale_ = items_.size();
  next_ = 0;
  token_ = 0;
}

void TagMap::dropStale() {
  token_ = 0;
  next_ = 0;
  // A write that set every tag again (the usual save) has nothing to drop.
  if (stale_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!fresh_[i]) continue;
    // With A, B, C stored and only A and C set, C moves from slot 2 to slot 1 and kept ends at 2.
    // The test avoids moving an item onto itself, which could lose its contents.
    if (kept != i) items_[kept] = std::move(items_[i]);
    ++kept;
  }
  items_.resize(kept);
  fresh_.assign(kept, true);
  stale_ = 0;
}

std::uint64_t TagMap::stamp() {
  token_ = freshToken();
  return token_;
}

}  // namespace castaway
