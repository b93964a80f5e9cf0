#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/same_text.h"

namespace castaway {

// A map as the save library stores it: key/value pairs in insertion order.
template <class K, class V>
using SavePairs = std::vector<std::pair<K, V>>;

// One field of a record (a record is a fixed sequence of typed fields).
using SaveField = std::variant<std::int32_t, std::int64_t, float, bool, std::string>;
using SaveRecord = std::vector<SaveField>;

// Every value type the save library stores under an entry key or a file tag.
using SaveValue =
    std::variant<std::int32_t, std::int64_t, float, bool, std::string, std::vector<std::string>,
                 std::vector<std::int32_t>, SavePairs<std::int32_t, std::string>,
                 SavePairs<std::int32_t, float>, SavePairs<std::int32_t, std::int32_t>,
                 SavePairs<std::string, float>, SavePairs<std::string, SaveRecord>>;

// The type names written into save documents, one per alternative of SaveValue.
std::string_view saveTypeName(const SaveValue& value);
std::string_view saveFieldTypeName(const SaveField& field);

template <class T>
std::string_view saveTypeNameOf() {
  return saveTypeName(SaveValue{T{}});
}

// The tags of one named file, in the order they were first written.
class TagMap {
 public:
  using Item = std::pair<std::string, SaveValue>;

  TagMap() = default;
  // A copy has the same tags but no token (see stamp()); a move keeps it.
  TagMap(const TagMap& other) : items_(other.items_), fresh_(other.fresh_), stale_(other.stale_) {}
  TagMap& operator=(const TagMap& other);
  TagMap(TagMap&& other) noexcept;
  TagMap& operator=(TagMap&& other) noexcept;
  ~TagMap() = default;

  const SaveValue* find(std::string_view tag) const;
  SaveValue* find(std::string_view tag);

  // Replaces the value under the tag (keeping its place) or appends it.
  // A value of the same type is assigned in place, which reuses its storage.
  template <class T>
  void set(std::string_view tag, T&& value) {
    using V = std::decay_t<T>;
    SaveValue& slot = slotFor(tag);
    if (V* same = std::get_if<V>(&slot)) {
      *same = std::forward<T>(value);
    } else {
      slot = std::forward<T>(value);
    }
  }

  // Assigns a list or map from a range without building a temporary.
  template <class V, class Range>
  void assign(std::string_view tag, const Range& range) {
    SaveValue& slot = slotFor(tag);
    if (!std::holds_alternative<V>(slot)) slot = V{};
    std::get<V>(slot).assign(std::begin(range), std::end(range));
  }

  // The value under the tag as a V to fill in place: made empty when the tag
  // is new or holds another type, otherwise left as it is, storage and all.
  template <class V>
  V& slot(std::string_view tag) {
    SaveValue& value = slotFor(tag);
    if (!std::holds_alternative<V>(value)) value = V{};
    return std::get<V>(value);
  }

  // Appends a tag the caller knows is not in the map yet (a reader that
  // checked for repeats), without the search that set() makes.
  void append(std::string tag, SaveValue value);

  const std::vector<Item>& items() const { return items_; }
  void clear();
  bool empty() const { return items_.empty(); }

  // Recycling a map for a new write: every tag counts as stale until it is
  // set again, and dropStale() removes the tags this write did not set.
  void markAllStale();
  void dropStale();

  // Recognising a recycled map. stamp() gives the map a token that no other
  // map of this process has had; a move carries it along, while a copy and
  // every change (any non-const member) clear it to 0. A writer that
  // refills the maps a store hands back can so tell its own earlier map,
  // still holding exactly what it wrote, from any other one.
  std::uint64_t stamp();
  std::uint64_t token() const { return token_; }

 private:
  // The slot of a tag, appended when new; either way it counts as fresh.
  // Writers set their tags in the same order each time, so the slot after
  // the one handed out last is looked at first, inline.
  SaveValue& slotFor(std::string_view tag) {
    token_ = 0;
    const std::size_t i = next_;
    if (i < items_.size() && sameText(items_[i].first, tag)) [[likely]] {
      markFresh(i);
      return items_[i].second;
    }
    return searchSlot(tag);
  }
  SaveValue& searchSlot(std::string_view tag);
  void markFresh(std::size_t i) {
    if (fresh_[i] == 0) {
      fresh_[i] = 1;
      --stale_;
    }
    next_ = i + 1;
  }

  std::vector<Item> items_;
  // Per item, whether this write set it: plain bytes, which are cheaper to
  // test, set and refill for every tag of every save than packed bits.
  std::vector<std::uint8_t> fresh_;
  std::size_t stale_ = 0;  // how many of fresh_ are false
  std::size_t next_ = 0;   // the slot looked at first by the next slotFor
  std::uint64_t token_ = 0;
};

}  // namespace castaway
