#include <algorithm>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "rules/player_data.h"

// The player's actions during the day: the draw, eating, drinking, calming
// down, treatment, deals, the morning's money and resurrection.
namespace castaway {

std::int32_t PlayerData::drawCard() {
  if (money - DRAW_COST < 0) {
    log::debug("没钱了!!!!");
    return -1;
  }
  money -= DRAW_COST;
  setSickFactors();
  const std::int32_t id = Utils::rollWeight(cardWeight);
  ++drawCount;
  ++dailyDrawCount;
  ++GData::drawCount();

  if (id == CardData::SSR) {
    ++GData::ssrCount();
    const float fatesand = static_cast<float>(FateGearData::fateData().earnMoney()) / 10.0f;
    tempRmoney += fatesand;
    GData::addMoney(fatesand);
    if (mindState == eMindState::crazy) {
      // Too much joy for a mind that is already gone: the card is kept, the run ends.
      inv.Add(CardData::SSR, 1);
      die(DIE_SSR_CRAZY);
      return -2;
    }
    mind = std::min(mind + truncToInt(Utils::rollRange(regMind)), 100);
  } else if (id < CardData::SSR) {
    // A rank card (or nothing at all) may hurt the mind; thirst or hunger
    // doubles the chance.
    float chance = perMindReduce + perSickRollMind;
    if (water < 50 || hp < 50) chance *= 2.0f;
    if (Utils::roll(chance)) {
      mind -= truncToInt(Utils::rollRange(costMind));
      if (disease == eDisease::infected) mind -= truncToInt(Utils::rollRange(costMind)) / 2;
    }
    mind = std::max(mind, 0);
  }
  updateMindState();

  if (id != -1) {
    inv.Add(id, 1);
    return id;
  }
  log::error("Just delete this game.");
  return -1;
}

bool PlayerData::eatFood() {
  if (!inv.consume(CardData::FOOD, 1)) return false;
  hp = std::min(hp + truncToInt(Utils::rollRange(eatHp)), 100);
  return true;
}

bool PlayerData::drinkWater() {
  if (!inv.consume(CardData::WATER, 1)) return false;
  water = std::min(water + truncToInt(Utils::rollRange(eatWater)), 100);
  return true;
}

bool PlayerData::calmDown() {
  if (!inv.consume(CardData::M_MIND, 1)) return false;
  mind = std::min(mind + truncToInt(Utils::rollRange(eatMind)), 100);
  updateMindState();
  return true;
}

std::int32_t PlayerData::treatment() {
  std::int32_t cure = 0;
  std::string_view line;
  switch (disease) {
    case eDisease::infected:
      cure = CardData::M_INFCT;
      line = "治疗感染";
      break;
    case eDisease::scurvy:
      cure = CardData::M_VC;
      line = "治疗坏血病";
      break;
    case eDisease::fever:
      cure = CardData::M_FEVER;
      line = "治疗发烧";
      break;
    case eDisease::normal:
      return 0;
  }
  if (cure == 0) return 0;  // a disease value the game does not know
  if (!inv.consume(cure, 1)) return -cure;
  log::debug(line);
  disease = eDisease::normal;
  return cure;
}

bool PlayerData::tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t aNum) {
  if (!inv.tradeCard(aID, bID, aNum)) return false;
  ++dailyTradeCount;
  return true;
}

std::int32_t PlayerData::dailyBonus() {
  const eGameMode mode = GData::gameMode();
  if (mode == eGameMode::trade || mode == eGameMode::combo100) return 0;
  const std::int32_t bonus = game().random().range(72, 112) + genius.moneyBonus;
  money += bonus;
  return bonus;
}

void PlayerData::resurrection(std::int32_t addMoney) {
  disease = eDisease::normal;
  mindState = eMindState::normal;
  isDie = false;
  money += addMoney;
  hp = 100;
  water = 100;
  mind = 100;
  save();
}

}  // namespace castaway
