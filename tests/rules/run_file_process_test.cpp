// A run saved by one process on the device's file store is loaded by a new
// process exactly as it was: the child plays and saves, then exits; the
// parent opens the same data directory afresh and loads.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/file_save_store.h"
#include "profile/gdata.h"
#include "rules/player_data.h"

namespace castaway {
namespace {

// The game keeps its saves in the given folder. With a manual clock, the folder and the seed are
// what a caller varies.
std::unique_ptr<GameContext> deviceGame(const std::string& folder, std::uint64_t seed) {
  GameContext::Services services;
  auto store = FileSaveStore::open(folder);
  if (store) services.store = std::move(store.value());
  services.settings.applyFile(paths::assetsDir() + "/settings.json");
  services.clock = std::make_unique<ManualClock>();
  services.seed = seed;
  return std::make_unique<GameContext>(std::move(services));
}

// Plays twelve days of a new normal run with a fixed seed and saves it.
void playAndSave(PlayerData& pd) {
  GData::gameMode() = eGameMode::normal;
  GData::isHardMode() = false;
  GData::limitDay() = GData::MAXDAY;
  pd.createInit();
  // The loop body runs for day 1 to 11, so eleven nights take the run from day 1 to day 12.
  for (int day = 1; day < 12 && !pd.isDie; ++day) {
    for (int i = 0; i < 6; ++i) pd.drawCard();
    pd.eatFood();
    pd.drinkWater();
    // Refilled right before the night, so that its costs cannot end the run by hunger or thirst.
    pd.hp = 100;
    pd.water = 100;
    pd.turnEnd();
  }
  // A failed assertion only leaves this helper; the child passes it on through its exit code.
  ASSERT_FALSE(pd.isDie);
  ASSERT_TRUE(pd.save());
}

// Holds copies, so that a run can still be compared after its game is gone.
struct RunView {
  std::int32_t money, hp, days, water, mind, drawCount, disease;
  float tempFatesand;
  std::vector<std::string> genius;
  std::vector<std::int32_t> inv;
  SavePairs<std::int32_t, std::string> deals;
  SavePairs<std::int32_t, float> today, tomorrow;
  SavePairs<std::int32_t, std::int32_t> offsets, ranks;
  std::array<std::int32_t, 12> weights;
  int mindState;

  // The values are matched to the members by position, so both orders must change together.
  static RunView of(PlayerData& pd) {
    return RunView{pd.money,
                   pd.hp,
                   pd.days,
                   pd.water,
                   pd.mind,
                   pd.drawCount,
                   static_cast<std::int32_t>(pd.disease),
                   pd.tempFatesand(),
                   pd.genius.list,
                   pd.inv.saveData(),
                   pd.tradeSys.todayDealCardDc.items(),
                   pd.tradeSys.todayPriceDc.items(),
                   pd.tradeSys.tomorrowPriceDc.items(),
                   pd.tradeSys.todayTradeDc.items(),
                   pd.tradeSys.cardToFoodDc.items(),
                   pd.cardWeight,
                   static_cast<int>(pd.mindState)};
  }
  // Floats are compared exactly: a price that lost a digit in the file fails the test.
  bool operator==(const RunView&) const = default;
};

TEST(RunFileAcrossProcesses, ANewProcessLoadsTheSameRun) {
  log::setLevel(log::Level::error);
  // mkdtemp replaces the X's in place, before the fork, so both processes know the same folder.
  std::string folder = (std::filesystem::temp_directory_path() / "castaway-run-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit runs no destructors of this scope, so save itself must have put the file in place.
  if (child == 0) {
    auto game = deviceGame(folder, 12);
    ScopedGame scope(*game);
    playAndSave(PlayerData::createNewPlayer());
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // What the child's run looked like, replayed here in memory with the same seed.
  RunView expected{};
  {
    // The replay relies on seed 12 giving the same draws as in the child.
    GameContext replay(memoryServices(12));
    ScopedGame scope(replay);
    replay.settings().applyFile(paths::assetsDir() + "/settings.json");
    PlayerData& pd = PlayerData::createNewPlayer();
    playAndSave(pd);
    expected = RunView::of(pd);
  }

  // Another seed than the child's, so values rolled anew on loading would hardly match.
  auto game = deviceGame(folder, 99);
  ScopedGame scope(*game);
  GData::gameMode() = eGameMode::normal;
  PlayerData& loaded = PlayerData::createNewPlayer();
  ASSERT_TRUE(loaded.load());
  EXPECT_EQ(RunView::of(loaded), expected);
  EXPECT_EQ(loaded.days, 12);

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace castaway
