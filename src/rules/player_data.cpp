#include "rules/player_data.h"

#include <cstdio>
#include <memory>
#include <numeric>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "rules/fatesand_credit.h"

namespace castaway {

namespace {

// Weight moved to a card is taken from the first rank card above its
// threshold, so the total stays at 500.
struct Donor {
  std::int32_t id;
  std::int32_t threshold;
};
// Tried in this order, so B gives only once C is at 55 or less, and so on down the row.
constexpr Donor kDonors[] = {
    {CardData::C, 55}, {CardData::B, 32}, {CardData::A, 21}, {CardData::R, 15}, {CardData::SR, 10}};

}  // namespace

PlayerData::PlayerData() {
  savedInv_.reserve(std::size_t{2} * CardData::CARD_COUNT);
}

PlayerData& PlayerData::instance() {
  return game().get<PlayerData>();
}

PlayerData& PlayerData::createNewPlayer() {
  GameContext& g = game();
  // No screen may keep listening to the run that is dropped.
  if (PlayerData* old = g.find<PlayerData>()) old->dispatcher().removeAll();
  return g.replace<PlayerData>(std::make_unique<PlayerData>());
}

void PlayerData::createInit() {
  // The talents come first: the market below reads them, and the day, from
  // the current run while it is built.
  genius = GeniusDc();
  disease = eDisease::normal;
  money = 100;
  hp = 100;
  days = 1;
  water = 100;
  mind = 100;
  drawCount = 0;
  inv = Inv();
  tradeSys = TradeSystem(false);
  if (log::enabled(log::Level::debug)) log::debug(FateGearData::fateData().toString());
  init();
  dayFirstAidKit = 99;
  // The balance learns that a new run of this file begins, before any of
  // its steps is paid or written.
  beginRunFatesand();
}

void PlayerData::init() {
  // A talent shifts both ends alike: hpcost of -2 turns 7 to 12 into 5 to 10.
  costHp = {static_cast<float>(genius.hpcost + 7), static_cast<float>(genius.hpcost + 12)};
  costWater = {static_cast<float>(genius.watercost + 8), static_cast<float>(genius.watercost + 11)};
  costMind = {2.0f, 5.0f};
  switch (GData::gameMode()) {
    case eGameMode::trade:
      costHp = {};
      costWater = {};
      costMind = {};
      // drawCard refuses until sales bring in DRAW_COST, since this mode has no daily bonus
      // either.
      money = 0;
      break;
    case eGameMode::survive:
      // Just under the 50 at which drawCard doubles the chance of a hurt mind: a healthy run with
      // mindChance 0 starts at 0.8, not 0.4.
      hp = 49;
      water = 49;
      tradeSys.refreshTradeCard();
      break;
    case eGameMode::combo100:
      // Pays for 100 draws at a DRAW_COST of 10.
      money = 1000;
      costMind = {};
      break;
    case eGameMode::normal:
      break;
  }
  regMind = {8.0f, 10.0f};
  eatHp = {5.0f, 9.0f};
  eatWater = {6.0f, 10.0f};
  eatMind = {9.0f, 10.0f};
  isDie = false;
  // With sickNum 0 a night's chance is 0.06, or 0.16 once the mind is below 60.
  perDisease = genius.sickNum + 0.06f;
  perMindReduce = genius.mindChance + 0.4f;
  perDiseaseDueToMind = 0.1f;
  perCrazyDie = 0.2f;

  // The weights start from the construction table (init always runs on a
  // run just made) and move by the talents and the fate gear of now.
  const FateGearData& fate = FateGearData::fateData();
  // The order of these calls counts: each takes from the first donor still above its threshold, so
  // an early one can leave a later one to the next donor.
  increaseCardWeight(CardData::SSR, genius.ssrChance + fate.ssr());
  increaseCardWeight(CardData::FOOD, genius.surviveCardChance + genius.foodChance + fate.food());
  increaseCardWeight(CardData::WATER, genius.surviveCardChance + genius.waterChance + fate.water());
  for (const std::int32_t id : {CardData::M_VC, CardData::M_FEVER, CardData::M_INFCT}) {
    increaseCardWeight(id, genius.medicChance + fate.medic());
  }
  // Gains from both the survival and the medicine talents, unlike the three cures above.
  increaseCardWeight(CardData::M_MIND,
                     genius.surviveCardChance + genius.medicChance + fate.medic());
}

void PlayerData::increaseCardWeight(std::int32_t cardID, std::int32_t value1) {
  if (!CardData::isCard(cardID)) {
    log::error("increaseCardWeight: card id ", cardID, " does not exist; nothing moves");
    return;
  }
  std::int32_t& weight = cardWeight[static_cast<std::size_t>(cardID)];
  weight += value1;
  if (weight < 0) weight = 0;
  // The donor gives the full amount even when the card was clamped at 0.
  for (const Donor& donor : kDonors) {
    std::int32_t& given = cardWeight[static_cast<std::size_t>(donor.id)];
    // Tested before the taking, so a donor may end below its threshold: C at 56 giving 5 stays at
    // 51, and the next call turns to B. A negative value1 gives weight back to the donor.
    if (given > donor.threshold) {
      given -= value1;
      return;
    }
  }
}

// The texts do not follow the weights by themselves; call this again after increaseCardWeight. A
// weight of 168 in 500 gives "33.60%", and a total of 0 gives "0.00%" instead of a division by
// zero.
void PlayerData::getChance() {
  const std::int32_t total = std::accumulate(cardWeight.begin(), cardWeight.end(), 0);
  for (std::size_t id = 0; id < cardWeight.size(); ++id) {
    const float p =
        total > 0 ? static_cast<float>(cardWeight[id]) / static_cast<float>(total) * 100.0f : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(p));
    chanceAry[id] = text;
  }
  if (log::enabled(log::Level::debug)) {
    std::string line = "chances:";
    for (std::size_t id = 0; id < chanceAry.size(); ++id) {
      line.append(" ").append(CardData::getInfo(static_cast<std::int32_t>(id), false));
      line.append(" ").append(chanceAry[id]);
    }
    log::debug(line);
  }
}

std::string_view PlayerData::diseaseName(eDisease disease) {
  switch (disease) {
    case eDisease::normal:
      return "normal";
    case eDisease::fever:
      return "fever";
    case eDisease::scurvy:
      return "scurvy";
    case eDisease::infected:
      return "infected";
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return "normal";
}

std::string_view PlayerData::mindStateName(eMindState state) {
  switch (state) {
    case eMindState::normal:
      return "normal";
    case eMindState::depress:
      return "depress";
    case eMindState::crazy:
      return "crazy";
  }
  return "normal";
}

}  // namespace castaway
