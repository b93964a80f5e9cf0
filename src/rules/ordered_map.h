#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/save/save_value.h"

namespace castaway {

template <class K, class V, std::size_t N>
struct FixedMap;

// The rules' maps ("Dc"): a handful of key/value pairs kept in the order
// their keys were first set. The market walks them in that order, and that
// order decides which random draw goes to which card, so a hash or tree map
// will not do. The pairs are held in the save library's own map type, so a
// map is saved and restored without conversion.
template <class K, class V>
class OrderedMap {
 public:
  using Items = SavePairs<K, V>;

  OrderedMap() = default;
  explicit OrderedMap(Items items) : items_(std::move(items)) {}

  const V* find(const K& key) const {
    for (const auto& item : items_) {
      if (item.first == key) return &item.second;
    }
    return nullptr;
  }
  // The market sets and reads its maps walking their keys in order, so a
  // finding for change first tries the pair after the one found last.
  V* find(const K& key) {
    const std::size_t next = next_;
    if (next < items_.size() && items_[next].first == key) {
      next_ = next + 1;
      return &items_[next].second;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].first == key) {
        next_ = i + 1;
        return &items_[i].second;
      }
    }
    return nullptr;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }

  // Replaces the value of a key in its place, or appends the key.
  template <class U>
  void set(const K& key, U&& value) {
    if (V* existing = find(key)) {
      *existing = std::forward<U>(value);
    } else {
      items_.emplace_back(key, std::forward<U>(value));
      next_ = items_.size();
    }
  }

  // The same as set, for a map refilled key by key in its own order: the
  // pair at position `at` is tried first, with no search when it holds the
  // key already.
  template <class U>
  void setAt(std::size_t at, const K& key, U&& value) {
    if (at < items_.size() && items_[at].first == key) {
      items_[at].second = std::forward<U>(value);
      return;
    }
    set(key, std::forward<U>(value));
  }

  // The pairs, for their values to be written in place, when the map holds
  // exactly the keys of `table` in its order, as a map refilled key by key
  // in that order every day does; null otherwise (set them one by one then).
  template <class T, std::size_t N>
  std::pair<K, V>* pairsInOrderOf(const FixedMap<K, T, N>& table) {
    if (items_.size() != N) return nullptr;
    for (std::size_t i = 0; i < N; ++i) {
      if (!(items_[i].first == table.items[i].first)) return nullptr;
    }
    return items_.data();
  }

  // Room for `count` pairs, so a map filled pair by pair grows once.
  void reserve(std::size_t count) { items_.reserve(count); }

  // Empties the map; its storage stays for the next fill.
  void clear() {
    items_.clear();
    next_ = 0;
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  const Items& items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Maps are equal when they hold the same pairs in the same order.
  bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

 private:
  Items items_;
  std::size_t next_ = 0;  // where the next finding for change looks first: a guess
};

// A read-only table of N pairs fixed at compile time, walked in its order.
template <class K, class V, std::size_t N>
struct FixedMap {
  std::array<std::pair<K, V>, N> items;

  constexpr const V* find(const K& key) const {
    for (const auto& item : items) {
      if (item.first == key) return &item.second;
    }
    return nullptr;
  }
  constexpr std::size_t size() const { return N; }
  constexpr auto begin() const { return items.begin(); }
  constexpr auto end() const { return items.end(); }
};

}  // namespace castaway
