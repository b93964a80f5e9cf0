/*
 * Starts or resumes a run by looking its kind up in one constant table and applying that row to
 * the profile and the current run. The mode fields are written first because the run's setup, and
 * its choice of file when loading, follow the profile's game mode. A fresh PlayerData then
 * replaces the current one, and is either set up as a new run or filled from its file. None of
 * these entry functions charges the fee, so a caller must call payEntryFee beforehand.
 */
#include "rules/mode_entry.h"

#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"

namespace castaway {

namespace {

// The title's mode entries. Survive, trade and combo100 leave the day limit
// and the hard flag as the last entry set them (a survive run has no
// deadline; the other two end long before it).
constexpr ModeEntry kEntries[] = {
    {.kind = RunKind::normal,
     .gameMode = eGameMode::normal,
     .limitDay = GData::MAXDAY,
     .isHardMode = false,
     .askWhenSaved = true,
     .openingFirst = true},
    {.kind = RunKind::hard,
     .gameMode = eGameMode::normal,
     .limitDay = GData::MAXDAY_60,
     .isHardMode = true,
     .askWhenSaved = true},
    {.kind = RunKind::trade,
     .gameMode = eGameMode::trade,
     .fee = 2.0f,
     .tradeStock = true,
     .actions = {.draw = false, .eat = false, .drink = false, .calm = false, .treat = false}},
    {.kind = RunKind::survive, .gameMode = eGameMode::survive, .askWhenSaved = true},
    {.kind = RunKind::combo100,
     .gameMode = eGameMode::combo100,
     .fee = 3.0f,
     .actions = {.eat = false,
                 .drink = false,
                 .calm = false,
                 .treat = false,
                 .market = false,
                 .nextDay = false}},
};

struct KindName {
  RunKind kind;
  std::string_view name;
};

constexpr KindName kNames[] = {{RunKind::normal, "normal"},
                               {RunKind::hard, "hard"},
                               {RunKind::trade, "trade"},
                               {RunKind::survive, "survive"},
                               {RunKind::combo100, "combo100"}};

}  // namespace

std::string_view runKindName(RunKind kind) {
  for (const KindName& k : kNames) {
    if (k.kind == kind) return k.name;
  }
  return "normal";
}

std::optional<RunKind> runKindNamed(std::string_view name) {
  for (const KindName& k : kNames) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

const ModeEntry& modeEntry(RunKind kind) {
  for (const ModeEntry& entry : kEntries) {
    if (entry.kind == kind) return entry;
  }
  return kEntries[0];
}

// Normal and hard share eGameMode::normal, so the scan stops at the normal row; the two rows must
// keep equal actions for this answer to hold for hard play.
const ActionSet& actionsOf(eGameMode mode) {
  for (const ModeEntry& entry : kEntries) {
    if (entry.gameMode == mode) return entry.actions;
  }
  return kEntries[0].actions;
}

// With a balance of 2.5, a combo100 entry (fee 3.0) is refused with shortBy 0.5, while a trade
// entry (fee 2.0) is paid and takes 2.0.
EntryFee payEntryFee(RunKind kind) {
  EntryFee outcome;
  outcome.fee = modeEntry(kind).fee;
  const float balance = GData::money();
  if (balance < outcome.fee) {
    outcome.why = Refusal::shortOfFatesand;
    outcome.shortBy = outcome.fee - balance;
    return outcome;
  }
  if (outcome.fee > 0.0f) GData::addMoney(-outcome.fee);
  outcome.paid = true;
  return outcome;
}

void addTradeStartStock(Inv& inv) {
  for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
    if (id != CardData::SSR) inv.Add(id, kTradeStartStock);
  }
}

void writeModeFields(RunKind kind) {
  const ModeEntry& entry = modeEntry(kind);
  GData::gameMode() = entry.gameMode;
  if (entry.limitDay) GData::limitDay() = *entry.limitDay;
  // Tests whether the row has a value, not whether it is true: normal's false is still written,
  // which clears the flag after a hard run.
  if (entry.isHardMode) GData::isHardMode() = *entry.isHardMode;
}

PlayerData& enterMode(RunKind kind) {
  writeModeFields(kind);
  return PlayerData::createNewPlayer();
}

// createInit assigns an empty inventory, so stock added before it would be lost.
void beginNewRun(PlayerData& run, RunKind kind) {
  run.createInit();
  // Before any screen reads the inventory.
  if (modeEntry(kind).tradeStock) addTradeStartStock(run.inv);
}

bool hasSavedRun(RunKind kind) {
  switch (kind) {
    case RunKind::normal:
      return PlayerData::hasSaveData();
    case RunKind::hard:
      return PlayerData::hasHardModeData();
    case RunKind::survive:
      return PlayerData::hasSurviveSaveData();
    case RunKind::trade:
    case RunKind::combo100:
      break;
  }
  return false;
}

PlayerData& startNewRun(RunKind kind) {
  PlayerData& run = enterMode(kind);
  beginNewRun(run, kind);
  return run;
}

// The previous run is dropped and the mode fields are changed before the file is read, so a failed
// load does not bring either back.
SaveStatus continueRun(RunKind kind) {
  PlayerData& run = enterMode(kind);
  SaveStatus status = run.load();
  if (!status) {
    log::warning("Could not continue the ", runKindName(kind), " run: ", status.error().message());
  }
  return status;
}

}  // namespace castaway
