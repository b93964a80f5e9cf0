#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/random.h"
#include "platform/save/save_result.h"
#include "platform/save/save_store.h"
#include "profile/msg_dispatcher.h"
#include "rules/care_outcome.h"
#include "rules/death_cause.h"
#include "rules/draw_outcome.h"
#include "rules/genius_dc.h"
#include "rules/inv.h"
#include "rules/trade_system.h"
#include "rules/utils.h"
#include "rules/weight_table.h"

namespace castaway {

struct NightOutcome;

// The one run in progress: the castaway's needs, money, day, sickness and
// mind, the inventory, the talents, the market and the draw weights, with
// the rules of the player's actions, the night and the run's save file.
// The current run lives in the current game (one per thread) and is reached
// through instance().
class PlayerData {
 public:
  // Sickness and mind state; the value names are also term keys.
  enum class eDisease : std::int32_t { normal = 0, fever = 1, scurvy = 2, infected = 3 };
  enum class eMindState : std::int32_t { normal = 0, depress = 1, crazy = 2 };

  // Sent on the run's dispatcher when the castaway falls sick at night,
  // with the new disease as an int.
  static constexpr std::string_view SICK = "PlayerData_Sick";

  static constexpr std::int32_t DRAW_COST = 10;
  static constexpr std::array<std::int32_t, CardData::CARD_COUNT> BASE_CARD_WEIGHT = {
      168, 97, 65, 48, 32, 5, 29, 29, 5, 5, 5, 12};  // sum 500

  // Run files, one per mode that keeps its runs.
  static constexpr std::string_view FILE_NORMAL = "playerData.txt";
  static constexpr std::string_view FILE_HARD = "hardmode.txt";
  static constexpr std::string_view FILE_SURVIVE = "playerDataSurvive.txt";

  PlayerData();
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  // Run lifetime.
  // The current run; made with construction values when there is none.
  static PlayerData& instance();
  // Drops the current run (after emptying its dispatcher) for a new one
  // with construction values; follow it with createInit or load.
  static PlayerData& createNewPlayer();
  // Sets up a new run in the current game mode.
  void createInit();
  // Mode settings, need ranges, chances and card weights.
  void init();
  MsgDispatcher& dispatcher() { return _dispatcher; }
  // Fatesand earned in this run.
  float& tempFatesand() { return tempRmoney; }
  float tempFatesand() const { return tempRmoney; }

  // Player actions, each as a step that takes the random source it rolls
  // on and returns what it did (a refusal changes nothing and says why),
  // and in the short forms the game has always had, on the current game's
  // random source. The screens and the simulator call the steps.
  //
  // The draw: money -10, a weighted pick, the counters (the profile's
  // lifetime ones too), an SSR's fatesand credited (creditRunFatesand), the
  // mind's reaction, the card added.
  DrawOutcome draw(Random& random);
  CareOutcome eat(Random& random);
  CareOutcome drink(Random& random);
  CareOutcome calm(Random& random);
  CareOutcome treat();
  // drawCard gives the card drawn (0..11), -1 when nothing was drawn, -2
  // when an SSR drawn while crazy ended the run.
  std::int32_t drawCard();
  bool eatFood();
  bool drinkWater();
  bool calmDown();
  // The id of the cure used, 0 when healthy, minus the missing cure's id.
  std::int32_t treatment();
  bool tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t aNum);

  // Chances and weights.
  void getChance();
  void increaseCardWeight(std::int32_t cardID, std::int32_t value1);

  void resurrection(std::int32_t addMoney);
  // The money of a new morning (0 in trade and combo100 modes).
  std::int32_t dailyBonus(Random& random);
  std::int32_t dailyBonus();

  // The night and death. The night's step (player_night.cpp) returns what
  // the night did; turnEnd gives the morning's money, or -1 on death.
  NightOutcome night(Random& random);
  std::int32_t turnEnd();
  // Any number is kept in dieReason; the five causes are logged.
  void die(std::int32_t reason);
  void die(DeathCause cause) { die(static_cast<std::int32_t>(cause)); }
  // While the run is dead: the cause dieReason names, if it names one.
  std::optional<DeathCause> deathCause() const {
    return isDie ? deathCauseOf(dieReason) : std::nullopt;
  }

  // The run file of the current mode. save writes all eighteen tags; load
  // reads them all before it changes anything, so a file that cannot be
  // used leaves this run as it was (the failure is logged, recorded for the
  // title screen and returned).
  SaveStatus save();
  SaveStatus load();
  static bool hasSaveData();
  static bool hasSurviveSaveData();
  static bool hasHardModeData();
  // Reads the run file `name` through without touching any run. A file that
  // cannot be used is kept aside (so the mode starts afresh, with the old
  // bytes still on the device) and recorded for the title screen; a missing
  // file is no error.
  static SaveStatus checkRunFile(std::string_view name);
  // Closes a finished run: deletes its file, counts it, records its days.
  void delData();
  // The file of the current mode; none in trade and combo100 modes.
  static std::optional<std::string_view> runFileName();

  // The term keys of the sickness and mind states.
  static std::string_view diseaseName(eDisease disease);
  static std::string_view mindStateName(eMindState state);
  // The mind state that a mind value gives: below 30 crazy, below 60 depress.
  static eMindState mindStateFor(std::int32_t mind) {
    if (mind < 30) return eMindState::crazy;
    if (mind < 60) return eMindState::depress;
    return eMindState::normal;
  }

  std::array<std::int32_t, CardData::CARD_COUNT> cardWeight = BASE_CARD_WEIGHT;
  std::array<std::string, CardData::CARD_COUNT> chanceAry;  // "33.60%", by getChance
  std::int32_t money = 0;
  std::int32_t hp = 0;
  std::int32_t days = 0;
  std::int32_t water = 0;
  std::int32_t mind = 0;
  std::int32_t drawCount = 0;
  std::int32_t dailyDrawCount = 0;
  std::int32_t dailyTradeCount = 0;
  eDisease disease = eDisease::normal;
  eMindState mindState = eMindState::normal;
  Range costHp;     // hp lost each night, before the sickness factor
  Range costWater;  // water lost each night, before the sickness factor
  Range costMind;   // mind lost when a draw hurts the mind
  Range eatHp;      // hp gained by eating
  Range eatWater;   // water gained by drinking
  Range eatMind;    // mind gained by a tranquilizer
  Range regMind;    // mind regained each healthy night, lost each sick one, gained on an SSR
  float perDisease = 0.0f;           // chance per night of falling sick
  float perMindReduce = 0.0f;        // base chance that a rank card hurts the mind
  float perDiseaseDueToMind = 0.0f;  // extra sickness chance when mind is below 60
  float perCrazyDie = 0.0f;          // chance per night of dying while crazy
  float perSickCostHp = 0.0f;        // sickness factor on the night's hp loss
  float perSickCostWater = 0.0f;     // sickness factor on the night's water loss
  float perSickRollMind = 0.0f;      // sickness addition to the mind-hurt chance
  // A run at construction values has no talents and an empty market; setup
  // and load replace both. Neither draws from the random source here.
  Inv inv;
  GeniusDc genius{std::vector<std::string>{}};
  TradeSystem tradeSys{true};
  bool isDie = false;
  std::int32_t dieReason = 0;
  // The run has been won: set once by the victory (winRun), after which
  // nothing ends the run again. Not saved: a won run's file is deleted.
  bool won = false;
  MsgDispatcher _dispatcher;
  float tempRmoney = 0.0f;
  std::int32_t dayFirstAidKit = 99;  // nights since the first-aid kit was last taken
  // The open writer while the run is being saved.
  std::optional<SaveWriter> writer;

 private:
  void setSickFactors();
  void updateMindState() { mindState = mindStateFor(mind); }

  std::vector<std::int32_t> savedInv_;  // reused by every save
  // The draw's pick over cardWeight, its sums kept while the weights stay.
  WeightTable<CardData::CARD_COUNT> drawTable_;
};

// The sickness factors of the current disease; inline, for every draw and
// every night sets them.
inline void PlayerData::setSickFactors() {
  switch (disease) {
    case eDisease::fever:
      perSickCostHp = 1.0f;
      perSickCostWater = 1.5f;
      perSickRollMind = 0.1f;
      return;
    case eDisease::scurvy:
      perSickCostHp = 1.5f;
      perSickCostWater = 1.0f;
      perSickRollMind = 0.1f;
      return;
    case eDisease::infected:
      perSickCostHp = 1.2f;
      perSickCostWater = 1.2f;
      perSickRollMind = 0.4f;
      return;
    case eDisease::normal:
      break;
  }
  perSickCostHp = 1.0f;
  perSickCostWater = 1.0f;
  perSickRollMind = 0.0f;
}

}  // namespace castaway
