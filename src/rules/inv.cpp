/*
 * Keeps the run's cards as a list in order of first arrival, with a small table that guesses each
 * known id's place in it. Lookups try the guess, then walk the list; the non-const search and
 * append refresh the guess. Saving writes id and count pairs that the restoring constructor reads
 * back through Add.
 */
#include "rules/inv.h"

#include "platform/core/log.h"

namespace castaway {

// Room for every card id up front: adding a card during play never allocates.
Inv::Inv() {
  inv.reserve(CardData::CARD_COUNT);
}

Inv::Inv(std::span<const std::int32_t> saved) : Inv() {
  const std::size_t pairs = saved.size() / 2;
  if (saved.size() % 2 != 0) {
    log::warning("Saved inventory has an odd number of values (", saved.size(),
                 "); the last value ", saved.back(), " is dropped");
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::int32_t id = saved[2 * i];
    const std::int32_t count = saved[2 * i + 1];
    if (!CardData::isCard(id)) {
      // Kept as it came, so that saving again loses nothing; no rule reads it.
      log::warning("Saved inventory names card id ", id, " (count ", count,
                   "), which the game does not have");
    }
    // Add merges an id listed twice: pairs (6, 2) and (6, 3) give one entry of 5.
    Add(id, count);
  }
}

CardData* Inv::search(std::int32_t id) {
  for (std::size_t i = 0; i < inv.size(); ++i) {
    if (inv[i].id != id) continue;
    remember(id, i);
    return &inv[i];
  }
  return nullptr;
}

void Inv::remember(std::int32_t id, std::size_t at) {
  // Places beyond what a byte holds are simply not remembered.
  if (CardData::isCard(id) && at <= UINT8_MAX) {
    at_[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>(at);
  }
}

void Inv::append(std::int32_t id, std::int32_t num) {
  inv.emplace_back(id, num);
  remember(id, inv.size() - 1);
}

bool Inv::consume(std::int32_t id, std::int32_t num) {
  CardData* card = find(id);
  if (card == nullptr) return false;
  // Widened to 64 bits, so a negative num cannot overflow the subtraction; with 3 held and 5
  // asked, left is -2 and nothing changes.
  const std::int64_t left = static_cast<std::int64_t>(card->count) - num;
  if (left < 0) return false;
  card->count = saturatingAdd(card->count, -static_cast<std::int64_t>(num));
  return true;
}

bool Inv::tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t Anum) {
  const bool traded = consume(aID, Anum);
  if (traded) Add(bID, 1);
  return traded;
}

bool Inv::hasCard(std::int32_t cardID, std::int32_t num) const {
  const CardData* card = find(cardID);
  return card != nullptr && card->count >= num;
}

std::vector<std::int32_t> Inv::saveData() const {
  std::vector<std::int32_t> out;
  saveDataTo(out);
  return out;
}

void Inv::saveDataTo(std::vector<std::int32_t>& out) const {
  out.clear();
  for (const CardData& card : inv) {
    // Spent entries are dropped, so after a reload such a card joins at the end of the list when
    // next added.
    if (card.count <= 0) continue;
    out.push_back(card.id);
    out.push_back(card.count);
  }
}

}  // namespace castaway
