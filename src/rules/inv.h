#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/card_data.h"

namespace castaway {

// The inventory of one run: one entry per card id, in the order each id was
// first added. Entries are never removed; a count may fall to 0 and the
// entry keeps its place.
class Inv {
 public:
  Inv();
  // Restores an inventory from its saved form: (id, count) pairs in order.
  explicit Inv(std::span<const std::int32_t> saved);

  void Add(std::int32_t id, std::int32_t num) {
    if (CardData* card = find(id)) {
      card->count = saturatingAdd(card->count, num);
      return;
    }
    append(id, num);
  }
  // Takes num cards of id; false (and nothing changes) when the id has no
  // entry or fewer than num cards.
  bool consume(std::int32_t id, std::int32_t num);
  // Gives Anum cards of aID for one card of bID; false when aID is short.
  bool tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t Anum);
  bool hasCard(std::int32_t cardID, std::int32_t num) const;
  // Inline: the day's every step reads a count.
  std::int32_t getCount(std::int32_t cardID) const {
    const CardData* card = find(cardID);
    return card == nullptr ? 0 : card->count;
  }

  // The saved form: id, count of every entry whose count is above 0.
  std::vector<std::int32_t> saveData() const;
  // The same into a list the caller keeps, so steady saving reuses it.
  void saveDataTo(std::vector<std::int32_t>& out) const;

  std::vector<CardData> inv;

 private:
  // The entry of an id, found first through where it was last seen: every
  // draw adds a card, every step of the day reads or takes some. The place
  // is only a guess, checked before use, so the list stays the one truth.
  CardData* find(std::int32_t id) {
    if (CardData::isCard(id)) {
      const std::size_t at = at_[static_cast<std::size_t>(id)];
      if (at < inv.size() && inv[at].id == id) return &inv[at];
    }
    return search(id);
  }
  const CardData* find(std::int32_t id) const {
    if (CardData::isCard(id)) {
      const std::size_t at = at_[static_cast<std::size_t>(id)];
      if (at < inv.size() && inv[at].id == id) return &inv[at];
    }
    for (const CardData& card : inv) {
      if (card.id == id) return &card;
    }
    return nullptr;
  }
  // Walks the list and remembers where the id was found.
  CardData* search(std::int32_t id);
  void remember(std::int32_t id, std::size_t at);
  // A new entry at the end of the list.
  void append(std::int32_t id, std::int32_t num);
  // Counts come from saved files too; a sum that leaves int32 stops at its
  // end instead of wrapping.
  static std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
  }

  std::array<std::uint8_t, CardData::CARD_COUNT> at_{};  // id -> its place in inv
};

}  // namespace castaway
