#pragma once

#include <array>
#include <cstdint>

#include "app/sim/lib/sim_mode.h"

namespace castaway::sim {

// Sickness and mind state as a strategy sees them; same numbers as the run's.
enum class Sickness { none = 0, fever = 1, scurvy = 2, infected = 3 };
enum class Mood { normal = 0, depress = 1, crazy = 2 };

// Card ids, as the rules number them.
namespace card {
inline constexpr int C = 0;
inline constexpr int B = 1;
inline constexpr int A = 2;
inline constexpr int R = 3;
inline constexpr int SR = 4;
inline constexpr int SSR = 5;
inline constexpr int FOOD = 6;
inline constexpr int WATER = 7;
inline constexpr int VITAMIN = 8;
inline constexpr int ANTIBIOTIC = 9;
inline constexpr int ANTI_INFECTIVE = 10;
inline constexpr int TRANQUILIZER = 11;
inline constexpr int COUNT = 12;
inline constexpr int FIRST_SUPPLY = FOOD;
inline constexpr int SUPPLY_COUNT = 6;
}  // namespace card

// One of the day's deals: one supply card for `count` rank cards of `rank`.
struct Offer {
  int supply = 0;
  int rank = 0;
  int count = 0;

  bool operator==(const Offer&) const = default;
};

// What a strategy knows when it decides: the castaway, the inventory and
// the day's market, copied out of the run so that decisions are plain
// functions of plain data (and easy to test).
struct Situation {
  SimMode mode = SimMode::normal;
  int day = 1;
  int lastDay = 365;  // the last day the run may play (trade: 20)
  int money = 0;
  int hp = 100;
  int water = 100;
  int mind = 100;
  Sickness sickness = Sickness::none;
  Mood mood = Mood::normal;
  std::array<int, card::COUNT> held{};
  std::array<Offer, 3> offers{};
  int offerCount = 0;
  std::array<int, card::SUPPLY_COUNT> price{};      // today's sale price, by id − 6
  std::array<int, card::SUPPLY_COUNT> basePrice{};  // the card's base price, by id − 6

  int count(int id) const { return held[static_cast<std::size_t>(id)]; }
  int priceOf(int supplyId) const {
    return price[static_cast<std::size_t>(supplyId - card::FIRST_SUPPLY)];
  }
  int basePriceOf(int supplyId) const {
    return basePrice[static_cast<std::size_t>(supplyId - card::FIRST_SUPPLY)];
  }
  bool sick() const { return sickness != Sickness::none; }
  // The card that cures the current sickness, or −1 when healthy.
  int cure() const;
  bool onLastDay() const { return day >= lastDay; }

  bool operator==(const Situation&) const = default;
};

inline int Situation::cure() const {
  switch (sickness) {
    case Sickness::fever:
      return card::ANTIBIOTIC;
    case Sickness::scurvy:
      return card::VITAMIN;
    case Sickness::infected:
      return card::ANTI_INFECTIVE;
    case Sickness::none:
      break;
  }
  return -1;
}

}  // namespace castaway::sim
