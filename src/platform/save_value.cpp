/*
 * Gives the name of the type a save value currently holds, and keeps tagged values in insertion
 * order with linear lookup by tag. A parallel list of flags records which entries were written,
 * and dropStale() removes those whose flag is off.
 */
#include "platform/save_value.h"

namespace castaway {

std::string_view saveTypeName(const SaveValue& value) {
  static constexpr std::string_view kNames[] = {
      "int32",           "int64",           "float",           "bool",
      "string",          "string[]",        "int32[]",         "map<int32,string>",
      "map<int32,float>", "map<int32,int32>", "map<string,float>", "map<string,record>",
  };
  // Compares counts only: the names must also follow the order of the variant's alternatives,
  // since index() picks them.
  static_assert(std::size(kNames) == std::variant_size_v<SaveValue>);
  return kNames[value.index()];
}

std::string_view saveFieldTypeName(const SaveField& field) {
  static constexpr std::string_view kNames[] = {"int32", "int64", "float", "bool", "string"};
  static_assert(std::size(kNames) == std::variant_size_v<SaveField>);
  return kNames[field.index()];
}

const SaveValue* TagMap::find(std::string_view tag) const {
  for (const Item& item : items_) {
    if (item.first == tag) return &item.second;
  }
  return nullptr;
}

SaveValue* TagMap::find(std::string_view tag) {
  for (Item& item : items_) {
    if (item.first == tag) return &item.second;
  }
  return nullptr;
}

SaveValue& TagMap::slotFor(std::string_view tag) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].first == tag) {
      fresh_[i] = true;
      return items_[i].second;
    }
  }
  items_.emplace_back(std::string(tag), SaveValue{});
  fresh_.push_back(true);
  return items_.back().second;
}

// Adds without looking for the tag; with duplicates, find() and slotFor() reach the first.
void TagMap::append(std::string tag, SaveValue value) {
  items_.emplace_back(std::move(tag), std::move(value));
  fresh_.push_back(true);
}

void TagMap::dropStale() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!fresh_[i]) continue;
    // Flags {1, 0, 1} move item 2 into slot 1; the test avoids moving an item onto itself.
    if (kept != i) items_[kept] = std::move(items_[i]);
    ++kept;
  }
  items_.resize(kept);
  fresh_.assign(kept, true);
}

}  // namespace castaway
