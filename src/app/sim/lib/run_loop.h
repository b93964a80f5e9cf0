#pragma once

#include <cstdint>
#include <string_view>

#include "app/sim/lib/career_policies.h"
#include "app/sim/lib/gear_levels.h"
#include "app/sim/lib/run_result.h"
#include "app/sim/lib/sim_mode.h"
#include "app/sim/lib/situation.h"
#include "app/sim/lib/strategy.h"

namespace castaway {
class PlayerData;
class Reporter;
}  // namespace castaway

namespace castaway::sim {

// What every run of a batch shares.
struct RunSetup {
  SimMode mode = SimMode::normal;
  int maxDays = 1000;  // survive: stop after the night that ends this day
  GearLevels gear;
  // A career's runs play with the gear the profile has bought so far:
  // `gear` is then not applied.
  bool profileGear = false;
};

// A rewarded video the player watches to its end: true when the reward of
// `scenario` came (the ad manager announced it).
class VideoWatcher {
 public:
  virtual ~VideoWatcher() = default;
  virtual bool watch(std::string_view scenario) = 0;
};

// What a player adds around the rules beyond the strategy's day, and who
// listens to what the runs are worth. By default nobody listens (the runs
// report counts no achievement), no run is bought back and no first-aid
// kit is taken.
struct RunExtras {
  Reporter* reporter = nullptr;
  Resurrect resurrect = Resurrect::never;
  // The first-aid kit's video, watched whenever the kit is offered; null:
  // the kit is never taken.
  VideoWatcher* firstAidVideo = nullptr;
};

// Plays whole runs on the current game, doing what the game's screens do
// around the rules: the mode entry (mode fields, a new run, the trade
// stock), the buttons a mode allows, the victory check after an SSR, the
// night with its fatesand, save and death, the trade result after day 20,
// the combo result when the money runs out, the game-over and victory
// bookkeeping, and with its extras the first-aid kit after a night and the
// resurrection on the game-over screen. Every rule, and every flow that the screens build on the
// rules (the mode entry, the market's sale and deal, the night, the trade
// morning, the combo result, the victory), is the game's own code, so the
// numbers reported are the numbers a player sees. The run file is not
// written after each night: nothing here ever continues a run from it, so
// the simulator spares itself that write (a resurrection and the closing
// of a run still touch it as the game does); the game's store is whatever
// the current game holds (in memory for the simulator).
class RunPlayer {
 public:
  RunPlayer(const RunSetup& setup, const Strategy& strategy, const RunExtras& extras = {});

  // Plays one run, its random source reseeded with `seed` first.
  RunResult play(std::uint64_t seed) {
    begin(seed);
    return playToEnd();
  }
  // The same in two steps, so that a test can set the stage in between:
  // begin makes the new run (the current PlayerData), playToEnd plays it.
  void begin(std::uint64_t seed);
  RunResult playToEnd();

  // The situation of a run as the strategy sees it (also for tests).
  static void readSituation(const PlayerData& run, Situation& s);
  static void readMarket(const PlayerData& run, Situation& s);
  // The parts of it that one step of the day can change: the castaway's
  // numbers, and the count of one card.
  static void readNeeds(const PlayerData& run, Situation& s);
  static void readCount(const PlayerData& run, Situation& s, int id);

 private:
  // Runs one phase until the strategy has nothing more or the game refuses.
  // The situation is read in full each morning; after that every step that
  // the game accepts brings the parts it touched up to date (a refused step
  // changes nothing), so no decision waits for a whole new read.
  // The care phase follows every card drawn and most often ends at its first
  // question, so it is built into each caller rather than called: a call of
  // its own cost more than the question.
  [[gnu::always_inline]] inline void carePhase(PlayerData& run);
  void marketPhase(PlayerData& run);
  bool act(PlayerData& run, Care care);
  bool act(PlayerData& run, const MarketMove& move);

  void finishVictory(PlayerData& run, RunResult& result);
  // The game-over screen: true when the run was bought back and goes on.
  bool finishDeath(PlayerData& run, RunResult& result);
  void offerFirstAidKit(PlayerData& run, RunResult& result);
  void finishCombo(PlayerData& run, RunResult& result);
  void fill(const PlayerData& run, RunResult& result) const;

  RunSetup setup_;
  const Strategy& strategy_;
  RunExtras extras_;
  bool canCare_ = true;   // eat, drink, calm, treat
  bool canTrade_ = true;  // the market
  bool canDraw_ = true;
  bool forcedDraws_ = false;  // combo100: drawing is the only way on
  bool asksStrategy_ = true;  // some phase asks the strategy (combo100: none does)
  Situation situation_;
  int ssrDrawn_ = 0;
};

}  // namespace castaway::sim
