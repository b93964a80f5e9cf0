#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/random.h"
#include "rules/night_outcome.h"

namespace castaway {

class Inv;
class PlayerData;

// What the screens do around the rules at the end of a night and at the
// end of a run, as the game screen and the balance simulator both do it.
// Each changes only the run and the profile (records, the win mark,
// fatesand) and returns what happened; what that is worth in achievements,
// leaderboards and analytics is the reporter's (services/report), and the
// screen's own part (panels, alerts, effects, sounds, music) is named with
// each.

// The night of the day transition: the rules' night, then the night's
// fatesand credited to the profile and the run's tally (also on the night
// of a death). The screen then rebuilds the market rows and offers the
// first-aid kit; the run is saved when the picture returns.
NightOutcome passNight(PlayerData& run, Random& random);

// The rank cards a trade run gets every morning: C 10, B 8, A 6, R 4, SR 2.
constexpr std::int32_t tradeDayCards(std::int32_t rank) {
  return 10 - 2 * rank;
}
void addTradeDayCards(Inv& inv);

// A trade run's morning, after the night's save: the day's rank cards, and
// once the twenty trade days are over, the result with its record (money
// strictly above the best is stored). Nothing for a run that is dead or
// not a trade run. The screen redraws; when `over`, it shows the record
// effect on `newRecord` and the "traderesult" alert with `money`, which
// leads back to the title.
struct TradeMorning {
  bool cardsAdded = false;
  bool over = false;
  bool newRecord = false;
  std::int32_t money = 0;
};
TradeMorning tradeModeMorning(PlayerData& run);

// A combo100 run whose money is spent: its result is the SSR cards held;
// strictly more than the best is stored. The screen shows the record effect
// on `newRecord` and the "comboresult" alert with `ssrHeld` and `money`.
struct ComboResult {
  std::int32_t ssrHeld = 0;
  std::int32_t money = 0;
  bool newRecord = false;
};
ComboResult comboResult(PlayerData& run);

// The fatesand a death earns, granted each time its game-over screen shows.
inline constexpr float kDeathFatesand = 1.0f;

// A death's bookkeeping, as the game-over screen does it each time it
// shows (a revived run's second death too): the death's fatesand for the
// profile. The run stays open: whoever showed the screen closes it
// afterwards (delData), so the outcome carries the profile's counts from
// before this death. The screen shows `earned`, the run's tally with the
// death's fatesand, and for a known cause its reason and picture.
struct Death {
  std::int32_t cause = 0;  // as dieReason holds it
  std::optional<DeathCause> knownCause;
  float earned = 0.0f;
  // The profile when the death was granted: a new player's, and its deaths
  // and longest run so far.
  bool newPlayer = false;
  std::int32_t deadCount = 0;
  std::int32_t maxDays = 0;
};
Death grantDeath(PlayerData& run);

// A normal or hard run holding 100 SSR cards (also after the fatal draw
// that brought the hundredth) has won; no other mode wins by SSR cards.
// A run already won answers true still: winRun is what claims it, once.
bool hasWon(const PlayerData& run);

// What the check 3 s after an SSR finds (the screen runs one after every
// SSR and one after a fatal draw; the simulator runs it at once): the
// victory, when the run has won and is not won yet; else the death, when
// the draw was fatal; else nothing, the run goes on. A run already won
// gets nothing from any later check: once won, nothing else ends it.
enum class SsrCheck { goesOn, victory, death };
SsrCheck checkAfterSsr(const PlayerData& run);

// The victory's bookkeeping, in this order: the run is marked won, the
// fewest-days record (strictly fewer is stored), the win mark, then the
// run is closed (its file deleted, counted, its days recorded). A run
// already won is won no second time: nothing happens and nothing is
// returned. The screen sets the music's pitch back first, and shows the
// ending after the reporter has had the victory.
struct Victory {
  std::int32_t days = 0;
  bool fewestDays = false;
  bool hardRun = false;  // won within the 60-day limit
};
std::optional<Victory> winRun(PlayerData& run);

}  // namespace castaway
