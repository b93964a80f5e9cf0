#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/save/save_result.h"
#include "profile/game_mode.h"
#include "rules/actions.h"
#include "rules/refusal.h"

namespace castaway {

class Inv;
class PlayerData;

// The runs the title starts: the four game modes, with hard play (normal
// with a 60-day limit and its own run file) as a kind of its own.
enum class RunKind { normal, hard, trade, survive, combo100 };

inline constexpr std::array<RunKind, 5> kRunKinds = {RunKind::normal, RunKind::hard, RunKind::trade,
                                                     RunKind::survive, RunKind::combo100};

// "normal", "hard", "trade", "survive", "combo100", and back (nothing for
// any other name).
std::string_view runKindName(RunKind kind);
std::optional<RunKind> runKindNamed(std::string_view name);

// One row of the title's mode entries. The rules part is what the functions
// below do with it: the profile's mode fields, a fresh run, a new run or the
// saved one, the trade stock; `actions` is what the game screen then offers
// and the simulator plays. The rest is the title's own part, done around
// those calls: it charges `fee` before anything else (payEntryFee, which
// refuses the entry, with nothing changed, when the balance is short),
// asks continue-or-new when `askWhenSaved` and a run file exists, plays
// its sounds and shows the next screen; the reporter then counts the entry
// toward its achievement.
struct ModeEntry {
  RunKind kind = RunKind::normal;
  eGameMode gameMode = eGameMode::normal;
  std::optional<int> limitDay{};     // none: the entry leaves it as it was
  std::optional<bool> isHardMode{};  // none: the entry leaves it as it was
  float fee = 0.0f;                  // fatesand the title charges first
  bool askWhenSaved = false;         // a saved run of the kind makes the title ask first
  bool tradeStock = false;           // a new run starts with the trade stock
  bool openingFirst = false;         // the title shows the opening story before a new run
  ActionSet actions{};               // the actions the game screen offers
};

const ModeEntry& modeEntry(RunKind kind);
// The actions of a game mode, as the profile holds it (hard play is normal).
const ActionSet& actionsOf(eGameMode mode);

// The entry's fee, charged from the profile's fatesand before anything else
// of the entry: refused (shortOfFatesand), with nothing changed, when the
// balance is below it; a free entry is paid at once.
struct EntryFee {
  bool paid = false;
  Refusal why = Refusal::none;
  float fee = 0.0f;
  float shortBy = 0.0f;  // what the balance lacks, 0 when paid
};
EntryFee payEntryFee(RunKind kind);

// The stock a trade run starts with: ten of every card but the SSR.
inline constexpr int kTradeStartStock = 10;
void addTradeStartStock(Inv& inv);

// The steps of an entry, for the title's dialogs that split them:
// writes the mode fields of the profile;
void writeModeFields(RunKind kind);
// the mode fields, then a fresh run (the old one and its listeners dropped);
PlayerData& enterMode(RunKind kind);
// a new run on the fresh one, with the trade stock for a trade run;
void beginNewRun(PlayerData& run, RunKind kind);
// whether the kind has a saved run to continue (normal, hard and survive).
bool hasSavedRun(RunKind kind);

// Whole entries. A new run: mode fields, fresh run, new run, trade stock.
// The game screen can show it at once.
PlayerData& startNewRun(RunKind kind);
// The saved run of the kind: mode fields, fresh run, then its run file.
// A missing file or one that cannot be used leaves the fresh run at its
// construction values (no day, no needs, no market) and says why: the title
// then offers a new run (beginNewRun) rather than show that run.
SaveStatus continueRun(RunKind kind);

}  // namespace castaway
