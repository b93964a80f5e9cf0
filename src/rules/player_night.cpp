#include <algorithm>
#include <any>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/night_outcome.h"
#include "rules/player_data.h"

// The night between two days, and death.
namespace castaway {

NightOutcome PlayerData::night(Random& random) {
  NightOutcome outcome;
  const eGameMode mode = GData::gameMode();
  outcome.mode = mode;
  outcome.dailyDraws = dailyDrawCount;
  dailyDrawCount = 0;
  dailyTradeCount = 0;
  setSickFactors();
  const std::int32_t hpBefore = hp;
  const std::int32_t waterBefore = water;
  const std::int32_t mindBefore = mind;

  // The needs fall; the sickness factors scale the night's costs.
  hp -= truncToInt(Utils::rollRange(random, costHp) * perSickCostHp);
  ++days;
  ++dayFirstAidKit;
  water -= truncToInt(Utils::rollRange(random, costWater) * perSickCostWater);

  // A healthy night restores the mind, a sick one wears it down.
  const std::int32_t regained = truncToInt(Utils::rollRange(random, regMind));
  if (disease != eDisease::normal) {
    mind = std::max(mind - regained, 0);
  } else {
    mind = std::min(mind + regained, 100);
  }
  updateMindState();

  // Falling sick: only a healthy castaway, more likely with a troubled mind.
  // The roll is made in trade mode too, where it never makes anyone sick.
  if (disease == eDisease::normal) {
    const float chance =
        mindState == eMindState::normal ? perDisease : perDisease + perDiseaseDueToMind;
    if (Utils::roll(random, chance) && mode != eGameMode::trade) {
      disease = static_cast<eDisease>(random.range(1, 4));
      outcome.fellSick = disease;
      _dispatcher.dispatch(Message(std::string(SICK), this, std::any(static_cast<int>(disease))));
    }
  }

  const auto finish = [&](std::int32_t bonusMoney) {
    outcome.day = days;
    outcome.hp = hp;
    outcome.water = water;
    outcome.mind = mind;
    outcome.mindState = mindState;
    outcome.change = {hp - hpBefore, water - waterBefore, mind - mindBefore};
    outcome.bonusMoney = bonusMoney;
    return outcome;
  };
  const auto death = [&](DeathCause cause) {
    die(cause);
    outcome.died = true;
    outcome.cause = cause;
    return finish(-1);
  };

  // Death: first match wins.
  if (hp <= 0) return death(DeathCause::hunger);
  if (water <= 0) return death(DeathCause::thirst);
  if (mindState == eMindState::crazy && Utils::roll(random, perCrazyDie)) {
    return death(DeathCause::crazy);
  }
  // The deadline night ends day limitDay.
  if (mode != eGameMode::survive && days - 1 == GData::limitDay()) {
    return death(DeathCause::deadline);
  }

  switch (mode) {
    case eGameMode::normal:
    case eGameMode::trade:
      tradeSys.refresh(random);
      outcome.market = MarketChange::pricesAndDeals;
      break;
    case eGameMode::survive:
      tradeSys.refreshTradeCard(random);
      outcome.market = MarketChange::dealsOnly;
      break;
    case eGameMode::combo100:
      break;
  }
  return finish(dailyBonus(random));
}

std::int32_t PlayerData::turnEnd() {
  return night(game().random()).bonusMoney;
}

void PlayerData::die(std::int32_t reason) {
  dieReason = reason;
  isDie = true;
  const std::optional<DeathCause> cause = deathCauseOf(reason);
  if (!cause) return;  // kept, and not logged
  switch (*cause) {
    case DeathCause::crazy:
      log::error("发狂而死:", days);
      break;
    case DeathCause::hunger:
      log::error("饿死:", days);
      break;
    case DeathCause::thirst:
      log::error("渴死:", days);
      break;
    case DeathCause::ssrCrazy:
      log::error("情绪起伏太大:", days);
      break;
    case DeathCause::deadline:
      log::error("行刑日:", days);
      break;
  }
}

}  // namespace castaway
