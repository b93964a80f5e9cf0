/*
 * Rolls or restores a run's talents and sums their effects into the object's totals. Both
 * constructors end with a list of names and hand it to calcGenius, which finds each name in
 * kEffects and runs the matching function on the object. A restored run therefore needs only its
 * names, as the totals are worked out again from them. The two key builders use no run state.
 */
#include "rules/genius_dc.h"

#include <utility>

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

namespace {

using Effect = void (*)(GeniusDc&);

struct TalentEffect {
  std::string_view name;
  Effect apply;
};

// Float totals are summed in single precision, as the game always has.
constexpr TalentEffect kEffects[] = {
    {GeniusDc::FAT, [](GeniusDc& g) { g.hpcost += 3; }},
    {GeniusDc::WEAK_BODY, [](GeniusDc& g) { g.sickNum += 0.05f; }},
    {GeniusDc::FOOD_HATE, [](GeniusDc& g) { g.foodChance -= 10; }},
    {GeniusDc::SWEAT_MORE, [](GeniusDc& g) { g.watercost += 3; }},
    {GeniusDc::TRADE_HARD, [](GeniusDc& g) { g.tradeCardNum += 0.2f; }},
    {GeniusDc::BORN_DESERT,
     [](GeniusDc& g) {
       g.waterChance -= 5;
       g.watercost -= 2;
     }},
    {GeniusDc::MEDIC_HATE, [](GeniusDc& g) { g.medicChance -= 5; }},
    {GeniusDc::OTAKU, [](GeniusDc& g) { g.surviveCardChance -= 4; }},
    {GeniusDc::LUCKY_BAD, [](GeniusDc& g) { g.ssrChance -= 3; }},
    {GeniusDc::WEAK_MIND, [](GeniusDc& g) { g.mindChance += 0.2f; }},
    {GeniusDc::NINJA,
     [](GeniusDc& g) {
       g.hpcost -= 2;
       g.watercost -= 2;
     }},
    {GeniusDc::STRONG, [](GeniusDc& g) { g.sickNum -= 0.03f; }},
    {GeniusDc::FOOD_LIKE, [](GeniusDc& g) { g.foodChance += 8; }},
    {GeniusDc::SWEAT_LESS, [](GeniusDc& g) { g.watercost -= 3; }},
    {GeniusDc::LUCKY_GOOD, [](GeniusDc& g) { g.ssrChance += 3; }},
    {GeniusDc::TRADE_EASY, [](GeniusDc& g) { g.tradeCardNum -= 0.2f; }},
    {GeniusDc::GREED, [](GeniusDc& g) { g.moneyBonus = 28; }},  // set, not added
    {GeniusDc::BORN_SEA,
     [](GeniusDc& g) {
       g.waterChance += 5;
       g.watercost += 2;
     }},
    {GeniusDc::MEDIC_LIKE, [](GeniusDc& g) { g.medicChance += 4; }},
    {GeniusDc::SURVIVER, [](GeniusDc& g) { g.surviveCardChance += 3; }},
    {GeniusDc::STRONG_MIND, [](GeniusDc& g) { g.mindChance -= 0.2f; }},
    {GeniusDc::BUSSINESS, [](GeniusDc& g) { g.isBussinessMan = true; }},
    {GeniusDc::GAMBLER, [](GeniusDc& g) { g.isGambler = true; }},
    {GeniusDc::COLLECTOR, [](GeniusDc& g) { g.isCollector = true; }},
};

}  // namespace

GeniusDc::GeniusDc() {
  Random& random = game().random();
  list.reserve(TALENT_COUNT);
  // A pass draws a slot, and only a free pair costs a second draw, so changing the order or number
  // of draws changes which talents a given random sequence yields. Marking the whole slot taken
  // keeps two opposite talents out of the same roll.
  while (list.size() < TALENT_COUNT) {
    // The pool's indexes are 0 to 14, so this relies on range leaving out its upper end.
    Slot& slot = allGenius2[static_cast<std::size_t>(random.range(0, 15))];
    if (slot.taken) continue;  // a taken slot is drawn again and does not count
    std::string_view talent = slot.first;
    if (slot.isPair() && random.range(0, 2) == 1) talent = slot.second;
    list.emplace_back(talent);
    slot.taken = true;
  }
  for (const std::string& name : list) log::debug("天赋:", name);
  calcGenius();
}

// No slot is marked here: allGenius2 stays as the untouched pool in a restored run.
GeniusDc::GeniusDc(std::vector<std::string> loadList) : list(std::move(loadList)) {
  calcGenius();
}

// With fat and then ninja, hpcost goes 0, 3, 1 and watercost ends at -2. A name listed twice is
// applied twice, and a name without a row in kEffects changes nothing.
void GeniusDc::calcGenius() {
  for (const std::string& name : list) {
    for (const TalentEffect& effect : kEffects) {
      if (effect.name == name) {
        effect.apply(*this);
        break;
      }
    }
  }
}

// Only builds the key, without looking it up: "fat" gives "g_fat_d".
std::string GeniusDc::getGeniusInfoKey(std::string_view geniusName) {
  std::string key = "g_";
  key.append(geniusName).append("_d");
  return key;
}

std::string GeniusDc::getGeniusLabelKey(std::string_view geniusName) {
  std::string key = "g_";
  key.append(geniusName);
  return key;
}

}  // namespace castaway
