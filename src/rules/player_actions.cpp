#include <algorithm>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "rules/action_readiness.h"
#include "rules/danger.h"
#include "rules/fatesand_credit.h"
#include "rules/player_data.h"

// The player's actions during the day: the draw, eating, drinking, calming
// down, treatment, deals, the morning's money and resurrection.
namespace castaway {

DrawOutcome PlayerData::draw(Random& source) {
  DrawOutcome outcome;
  ProfileFields& profile = GData::fields();
  // In a combo100 run a draw that brings no card ends the run's draws.
  const bool combo = profile.gameMode == eGameMode::combo100;
  if (money - DRAW_COST < 0) {
    log::debug("没钱了!!!!");
    outcome.kind = combo ? DrawKind::comboOver : DrawKind::noMoney;
    outcome.why = Refusal::noMoney;
    return outcome;
  }
  money -= DRAW_COST;
  setSickFactors();
  // The draw's rolls come from a copy of the source, which the compiler can
  // keep in registers; it is handed back before anything else runs, so the
  // sequence is the source's own.
  Random random = source;
  const std::int32_t id = drawTable_.pick(random, cardWeight);
  ++drawCount;
  ++dailyDrawCount;
  ++profile.drawCount;

  if (id == CardData::SSR) {
    source = random;
    ++profile.ssrCount;
    outcome.fatesand = static_cast<float>(FateGearData::fateData().earnMoney()) / 10.0f;
    creditRunFatesand(*this, outcome.fatesand);
    if (ssrWouldKill(*this)) {
      // Too much joy for a mind that is already gone: the card is kept, the run ends.
      inv.Add(CardData::SSR, 1);
      die(DeathCause::ssrCrazy);
      outcome.kind = DrawKind::fatalSsr;
      outcome.card = CardData::SSR;
      return outcome;
    }
    random = source;
    mind = std::min(mind + truncToInt(Utils::rollRange(random, regMind)), 100);
  } else if (id < CardData::SSR) {
    // A rank card (or nothing at all) may hurt the mind; thirst or hunger
    // doubles the chance.
    float chance = perMindReduce + perSickRollMind;
    if (water < 50 || hp < 50) chance *= 2.0f;
    if (Utils::roll(random, chance)) {
      mind -= truncToInt(Utils::rollRange(random, costMind));
      if (disease == eDisease::infected) {
        mind -= truncToInt(Utils::rollRange(random, costMind)) / 2;
      }
    }
    mind = std::max(mind, 0);
  }
  source = random;
  updateMindState();

  if (id != -1) {
    inv.Add(id, 1);
    outcome.kind = DrawKind::drawn;
    outcome.card = id;
    return outcome;
  }
  log::error("Just delete this game.");
  outcome.kind = combo ? DrawKind::comboOver : DrawKind::nothingPicked;
  return outcome;
}

std::int32_t PlayerData::drawCard() {
  return draw(game().random()).code();
}

namespace {

// A supply action done, or refused for want of its card.
CareOutcome cared(Action action, bool done, Refusal missing, std::int32_t card) {
  return CareOutcome{action, done, done ? Refusal::none : missing, card, {}};
}

}  // namespace

CareOutcome PlayerData::eat(Random& random) {
  if (const Refusal why = refusalNow(*this, Action::eat); why != Refusal::none) {
    return cared(Action::eat, false, why, CardData::FOOD);
  }
  inv.consume(CardData::FOOD, 1);
  const std::int32_t before = hp;
  hp = std::min(hp + truncToInt(Utils::rollRange(random, eatHp)), 100);
  CareOutcome outcome = cared(Action::eat, true, Refusal::noFood, CardData::FOOD);
  outcome.change.hp = hp - before;
  return outcome;
}

CareOutcome PlayerData::drink(Random& random) {
  if (const Refusal why = refusalNow(*this, Action::drink); why != Refusal::none) {
    return cared(Action::drink, false, why, CardData::WATER);
  }
  inv.consume(CardData::WATER, 1);
  const std::int32_t before = water;
  water = std::min(water + truncToInt(Utils::rollRange(random, eatWater)), 100);
  CareOutcome outcome = cared(Action::drink, true, Refusal::noWater, CardData::WATER);
  outcome.change.water = water - before;
  return outcome;
}

CareOutcome PlayerData::calm(Random& random) {
  if (const Refusal why = refusalNow(*this, Action::calm); why != Refusal::none) {
    return cared(Action::calm, false, why, CardData::M_MIND);
  }
  inv.consume(CardData::M_MIND, 1);
  const std::int32_t before = mind;
  mind = std::min(mind + truncToInt(Utils::rollRange(random, eatMind)), 100);
  updateMindState();
  CareOutcome outcome = cared(Action::calm, true, Refusal::noTranquilizer, CardData::M_MIND);
  outcome.change.mind = mind - before;
  return outcome;
}

CareOutcome PlayerData::treat() {
  const std::int32_t cure = cureOf(disease);
  // Healthy, or a disease value the game does not know; or the cure is missing.
  if (const Refusal why = refusalNow(*this, Action::treat); why != Refusal::none) {
    return cared(Action::treat, false, why, cure);
  }
  inv.consume(cure, 1);
  switch (disease) {
    case eDisease::infected:
      log::debug("治疗感染");
      break;
    case eDisease::scurvy:
      log::debug("治疗坏血病");
      break;
    case eDisease::fever:
      log::debug("治疗发烧");
      break;
    case eDisease::normal:
      break;
  }
  disease = eDisease::normal;
  return cared(Action::treat, true, Refusal::noCure, cure);
}

bool PlayerData::eatFood() {
  return eat(game().random()).done;
}

bool PlayerData::drinkWater() {
  return drink(game().random()).done;
}

bool PlayerData::calmDown() {
  return calm(game().random()).done;
}

std::int32_t PlayerData::treatment() {
  const CareOutcome outcome = treat();
  if (outcome.done) return outcome.card;
  return outcome.why == Refusal::noCure ? -outcome.card : 0;
}

bool PlayerData::tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t aNum) {
  if (!inv.tradeCard(aID, bID, aNum)) return false;
  ++dailyTradeCount;
  return true;
}

std::int32_t PlayerData::dailyBonus(Random& random) {
  const eGameMode mode = GData::gameMode();
  if (mode == eGameMode::trade || mode == eGameMode::combo100) return 0;
  const std::int32_t bonus = random.range(72, 112) + genius.moneyBonus;
  money += bonus;
  return bonus;
}

std::int32_t PlayerData::dailyBonus() {
  return dailyBonus(game().random());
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
