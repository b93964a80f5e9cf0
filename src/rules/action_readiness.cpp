/*
 * Decides from a run's money, inventory and disease whether an action can go ahead, and names what
 * is lacking when it cannot. Treatment first finds the cure for the sickness, then checks its
 * stock just as eating and drinking do. The run itself is not changed.
 */
#include "rules/action_readiness.h"

#include "profile/gdata.h"
#include "rules/card_data.h"

namespace castaway {

std::int32_t cureOf(PlayerData::eDisease disease) {
  switch (disease) {
    case PlayerData::eDisease::infected:
      return CardData::M_INFCT;
    case PlayerData::eDisease::scurvy:
      return CardData::M_VC;
    case PlayerData::eDisease::fever:
      return CardData::M_FEVER;
    case PlayerData::eDisease::normal:
      break;
  }
  return 0;
}

Refusal refusalNow(const PlayerData& run, Action action) {
  const auto needs = [&run](std::int32_t card, Refusal missing) {
    return run.inv.getCount(card) >= 1 ? Refusal::none : missing;
  };
  switch (action) {
    case Action::draw:
      // Exactly DRAW_COST is enough; the mode matters only below it.
      if (run.money >= PlayerData::DRAW_COST) return Refusal::none;
      return GData::gameMode() == eGameMode::combo100 ? Refusal::none : Refusal::noMoney;
    case Action::eat:
      return needs(CardData::FOOD, Refusal::noFood);
    case Action::drink:
      return needs(CardData::WATER, Refusal::noWater);
    case Action::calm:
      return needs(CardData::M_MIND, Refusal::noTranquilizer);
    case Action::treat: {
      const std::int32_t cure = cureOf(run.disease);
      // Without this test a healthy castaway would be checked for stock of id 0 instead of getting
      // notSick.
      if (cure == 0) return Refusal::notSick;
      return needs(cure, Refusal::noCure);
    }
    case Action::market:
    case Action::nextDay:
      break;
  }
  return Refusal::none;
}

}  // namespace castaway
