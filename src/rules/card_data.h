#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/ordered_map.h"

namespace castaway {

// One inventory entry, and the twelve card ids of the game: the five rank
// cards (kind 1), the SSR card a run collects (kind 3) and the six supply
// cards the market buys (kind 2).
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

  // Kinds, held in `type`.
  static constexpr std::int32_t TYPE_RANK = 1;
  static constexpr std::int32_t TYPE_SUPPLY = 2;
  static constexpr std::int32_t TYPE_SSR = 3;

  // Base sale price of each supply card, in the order the market walks them.
  static constexpr FixedMap<std::int32_t, std::int32_t, 6> basePriceDc{
      {{{FOOD, 30}, {WATER, 30}, {M_VC, 20}, {M_FEVER, 20}, {M_INFCT, 20}, {M_MIND, 15}}}};
  // Base number of rank cards a market deal asks for, in the order the
  // market walks them.
  static constexpr FixedMap<std::int32_t, std::int32_t, 5> baseTradeDc{
      {{{C, 15}, {B, 12}, {A, 9}, {R, 5}, {SR, 3}}}};

  CardData(std::int32_t id, std::int32_t num);

  std::int32_t type = TYPE_RANK;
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
};

}  // namespace castaway
