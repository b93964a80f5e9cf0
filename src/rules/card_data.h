#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/ordered_map.h"

namespace castaway {

// The kinds of card, by the numbers an inventory entry holds in `type`.
enum class CardKind : std::int32_t { rank = 1, supply = 2, ssr = 3 };

// One inventory entry, and the twelve card ids of the game: the five rank
// cards, the SSR card a run collects and the six supply cards the market
// buys.
struct CardData {
  // Card ids.
  static constexpr std::int32_t C = 0;
  static constexpr std::int32_t B = 1;
  static constexpr std::int32_t A = 2;
  static constexpr std::int32_t R = 3;
  static constexpr std::int32_t SR = 4;
  static constexpr std::int32_t SSR = 5;
  static constexpr std::int32_t FOOD = 6;
  static constexpr std::int32_t WATER = 7;
  static constexpr std::int32_t M_VC = 8;
  static constexpr std::int32_t M_FEVER = 9;
  static constexpr std::int32_t M_INFCT = 10;
  static constexpr std::int32_t M_MIND = 11;
  static constexpr std::int32_t CARD_COUNT = 12;

  // Base sale price of each supply card, in the order the market walks them.
  static constexpr FixedMap<std::int32_t, std::int32_t, 6> basePriceDc{
      {{{FOOD, 30}, {WATER, 30}, {M_VC, 20}, {M_FEVER, 20}, {M_INFCT, 20}, {M_MIND, 15}}}};
  // Base number of rank cards a market deal asks for, in the order the
  // market walks them.
  static constexpr FixedMap<std::int32_t, std::int32_t, 5> baseTradeDc{
      {{{C, 15}, {B, 12}, {A, 9}, {R, 5}, {SR, 3}}}};

  CardData(std::int32_t id, std::int32_t num);

  CardKind type = CardKind::rank;
  std::int32_t id = 0;
  std::int32_t count = 0;
  std::int32_t price = 0;       // declared for the screens, never set by a rule
  std::int32_t todayPrice = 0;  // likewise
  bool canSell = false;         // true for supply cards

  bool operator==(const CardData&) const = default;

  // The localised name of a card; ids 5..11 optionally wrapped in their
  // colour markup. An unknown id gives the empty string.
  static std::string getInfo(std::int32_t id, bool withColor);

  // The term key of a card's name, empty for an unknown id.
  static std::string_view termKey(std::int32_t id);
  static constexpr bool isCard(std::int32_t id) { return id >= C && id < CARD_COUNT; }
  static constexpr bool isRank(std::int32_t id) { return id >= C && id <= SR; }
  static constexpr bool isSupply(std::int32_t id) { return id >= FOOD && id <= M_MIND; }
  // The kind of a card id: rank up to SR, then the SSR, then supply.
  static constexpr CardKind kindOf(std::int32_t id) {
    if (id <= SR) return CardKind::rank;
    return id == SSR ? CardKind::ssr : CardKind::supply;
  }
};

}  // namespace castaway
