#include "app/sim/lib/sim_game.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/sim/lib/cautious_strategy.h"
#include "app/sim/lib/greedy_strategy.h"
#include "app/sim/lib/run_loop.h"
#include "app/sim/lib/run_seed.h"
#include "platform/save/memory_save_store.h"
#include "profile/gdata.h"
#include "quiet_log.h"
#include "rules/player_data.h"

namespace castaway::sim {
namespace {

// What a batch of runs left: each run's result, the profile's balance and
// the marks of the mode's run file, and how often the fatesand entry was
// written to the store.
struct Played {
  std::vector<RunResult> runs;
  float balance = 0.0f;
  std::optional<float> paid;
  std::optional<float> fresh;
  int entryWrites = 0;
};

// Plays `count` runs of `mode` on the current game, from a balance that
// buys runs back, as a career's resurrecting player does.
Played playRuns(MemorySaveStore& store, SimMode mode, const Strategy& strategy, int count) {
  GData::addMoney(150.0f);
  RunPlayer player({mode, 120, {}}, strategy, RunExtras{.resurrect = Resurrect::whenAffordable});
  Played played;
  for (int n = 0; n < count; ++n) {
    played.runs.push_back(player.play(runSeed(5, static_cast<std::uint64_t>(n))));
  }
  played.balance = GData::money();
  if (const std::optional<std::string_view> file = PlayerData::runFileName()) {
    played.paid = GData::fatesandMark(std::string(*file) + " paid");
    played.fresh = GData::fatesandMark(std::string(*file) + " new");
  }
  played.entryWrites = store.entryWrites(GData::kFatesand);
  return played;
}

struct ModeCase {
  const char* name;
  SimMode mode;
  bool keepsFile;  // the mode's runs are written to a run file
};

class SimGameRuns : public ::testing::TestWithParam<ModeCase> {
 protected:
  testing::QuietLog quiet_;
};

// The simulator's game plays every run, and pays every fatesand, exactly
// as a game that writes each change of the balance to its store; it never
// writes the entry, nor keeps the run file's marks that only a stored
// balance needs.
TEST_P(SimGameRuns, PlayAsAStoredGameWithoutWritingTheFatesandEntry) {
  const CautiousStrategy cautious;
  const GreedyStrategy greedy;
  for (const Strategy* strategy :
       {static_cast<const Strategy*>(&cautious), static_cast<const Strategy*>(&greedy)}) {
    SCOPED_TRACE(std::string(strategy->name()));
    Played stored;
    {
      GameContext context(memoryServices(9));
      const ScopedGame scope(context);
      stored =
          playRuns(static_cast<MemorySaveStore&>(context.store()), GetParam().mode, *strategy, 30);
    }
    Played simulated;
    {
      SimGame game(9);
      simulated = playRuns(static_cast<MemorySaveStore&>(game.context().store()), GetParam().mode,
                           *strategy, 30);
    }
    EXPECT_GT(stored.entryWrites, 1);  // the start balance, then the runs' payments
    EXPECT_EQ(simulated.entryWrites, 0);
    EXPECT_EQ(simulated.runs, stored.runs);
    EXPECT_EQ(simulated.balance, stored.balance);
    EXPECT_EQ(stored.paid.has_value(), GetParam().keepsFile);
    EXPECT_EQ(stored.fresh.has_value(), GetParam().keepsFile);
    EXPECT_EQ(simulated.paid, std::nullopt);
    EXPECT_EQ(simulated.fresh, std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SimGameRuns,
                         ::testing::Values(ModeCase{"Normal", SimMode::normal, true},
                                           ModeCase{"Hard", SimMode::hard, true},
                                           ModeCase{"Trade", SimMode::trade, false},
                                           ModeCase{"Survive", SimMode::survive, true},
                                           ModeCase{"Combo100", SimMode::combo100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway::sim
