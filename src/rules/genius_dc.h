#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace castaway {

// One slot of the talent roll's pool: a pair of opposite talents, or one
// talent (second empty). Taken slots are not picked again in the same roll.
struct GeniusSlot {
  std::string_view first;
  std::string_view second;
  bool taken = false;

  bool isPair() const { return !second.empty(); }
};

// The four talents ("genius") of a run and the totals of their effects.
// A new run rolls them; a loaded run takes them back from its save.
class GeniusDc {
 public:
  // Talent names; each is also the stem of its term keys "g_" + name and
  // "g_" + name + "_d".
  static constexpr std::string_view WEAK_BODY = "weak body";
  static constexpr std::string_view STRONG = "strong";
  static constexpr std::string_view SWEAT_LESS = "sweat less";
  static constexpr std::string_view SWEAT_MORE = "more sweat";
  static constexpr std::string_view TRADE_EASY = "trade easy";
  static constexpr std::string_view TRADE_HARD = "trade hard";
  static constexpr std::string_view BORN_SEA = "born sea";
  static constexpr std::string_view BORN_DESERT = "born desert";
  static constexpr std::string_view MEDIC_HATE = "medic hate";
  static constexpr std::string_view MEDIC_LIKE = "medic like";
  static constexpr std::string_view LUCKY_BAD = "bad lucky";
  static constexpr std::string_view LUCKY_GOOD = "good lucky";
  static constexpr std::string_view WEAK_MIND = "weak mind";
  static constexpr std::string_view STRONG_MIND = "strong mind";
  static constexpr std::string_view FOOD_HATE = "hate food";
  static constexpr std::string_view FOOD_LIKE = "like food";
  static constexpr std::string_view FAT = "fat";
  static constexpr std::string_view OTAKU = "otaku";
  static constexpr std::string_view NINJA = "ninja";
  static constexpr std::string_view GREED = "greed";
  static constexpr std::string_view SURVIVER = "surviver";
  static constexpr std::string_view BUSSINESS = "bussiness";
  static constexpr std::string_view GAMBLER = "gambler";
  // Has an effect but sits in no slot: it only arrives through a saved list.
  static constexpr std::string_view COLLECTOR = "collector";

  static constexpr std::size_t TALENT_COUNT = 4;

  using Slot = GeniusSlot;
  using Pool = std::array<Slot, 15>;
  static constexpr Pool POOL = {{
      {WEAK_BODY, STRONG},
      {SWEAT_LESS, SWEAT_MORE},
      {TRADE_EASY, TRADE_HARD},
      {BORN_SEA, BORN_DESERT},
      {MEDIC_HATE, MEDIC_LIKE},
      {LUCKY_BAD, LUCKY_GOOD},
      {WEAK_MIND, STRONG_MIND},
      {FOOD_HATE, FOOD_LIKE},
      {FAT, {}},
      {OTAKU, {}},
      {NINJA, {}},
      {GREED, {}},
      {SURVIVER, {}},
      {BUSSINESS, {}},
      {GAMBLER, {}},
  }};

  // Rolls four talents from the pool, then applies their effects.
  GeniusDc();
  // Takes a saved list as it is (no roll, no check), then applies it.
  explicit GeniusDc(std::vector<std::string> loadList);

  // Applies each listed talent's effect to the totals, in list order. It
  // does not reset them; the constructors apply it exactly once.
  void calcGenius();

  static std::string getGeniusInfoKey(std::string_view geniusName);
  static std::string getGeniusLabelKey(std::string_view geniusName);

  // Totals of the effects.
  std::int32_t hpcost = 0;             // added to both ends of the nightly hp cost
  float sickNum = 0.0f;                // added to the nightly sickness chance
  std::int32_t foodChance = 0;         // draw weight of food
  std::int32_t waterChance = 0;        // draw weight of water
  std::int32_t medicChance = 0;        // draw weights of the four medicines
  std::int32_t ssrChance = 0;          // draw weight of SSR
  std::int32_t surviveCardChance = 0;  // draw weights of food, water, tranquilizer
  float tradeCardNum = 1.0f;           // multiplier on the cards a deal asks for
  std::int32_t watercost = 0;          // added to both ends of the nightly water cost
  std::int32_t moneyBonus = 0;         // added to every morning's money
  float mindChance = 0.0f;             // added to the chance a rank card hurts the mind
  bool isBussinessMan = false;         // the sale dialog may show tomorrow's prices
  bool isGambler = false;              // the draw message names the card's chance
  bool isCollector = false;            // read by nothing

  // The run's talent names in roll order.
  std::vector<std::string> list;
  // The pool of the roll, slots marked as they were taken.
  Pool allGenius2 = POOL;
};

}  // namespace castaway
