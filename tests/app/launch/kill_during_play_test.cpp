// The real game, killed (SIGKILL) at random moments while it plays a
// seeded script through every paying step: each next start loads every
// save with nothing moved aside, the saved run at one of its saved states,
// and the fatesand balance in agreement with it. A few dozen kills here,
// hundreds with CASTAWAY_LONG_TESTS=1.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/launch/game_bootstrap.h"
#include "app/launch/save_check.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "profile/gdata.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

namespace castaway {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kAssets = CASTAWAY_SOURCE_DIR "/assets";
const std::string kScripts = CASTAWAY_SOURCE_DIR "/tests/scripts/kill";

// The game started headless on `data` with these arguments; its pid.
pid_t startGame(const fs::path& data, std::vector<std::string> args) {
  std::vector<std::string> all = {CASTAWAY_GAME_EXECUTABLE,
                                  "--headless",
                                  "--log-level",
                                  "error",
                                  "--data-dir",
                                  data.string(),
                                  "--clock",
                                  "2026-03-05T12:00:00"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

bool exitedWell(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a start finds in `data`, after the title's check of the run files.
struct Found {
  bool started = false;
  float balance = 0.0f;
  bool runLoads = false;
  float tally = 0.0f;
  std::vector<std::string> failures;
};

Found startOn(const fs::path& data) {
  Found found;
  LaunchOptions options;
  options.mode = RunMode::headless;
  options.dataDir = data.string();
  BootstrapResult boot = bootstrapGame(options);
  if (!boot.ok()) {
    found.failures.push_back(boot.refusal);
    return found;
  }
  {
    ScopedGame scope(*boot.context);
    found.started = true;
    GData::init();
    GData::initMoney();
    PlayerData::checkRunFile(PlayerData::FILE_NORMAL);
    found.balance = GData::money();
    PlayerData& run = enterMode(RunKind::normal);
    found.runLoads = PlayerData::hasSaveData() && run.load();
    found.tally = run.tempFatesand();
    for (const LoadFailure& failure : boot.context->loadFailures()) {
      found.failures.push_back(failure.what + ": " + failure.error.message());
    }
  }
  boot.context.reset();
  log::detachFile();
  paths::setDataDirOverride({});
  for (const std::string& file : keptAsideFiles(data.string())) {
    found.failures.push_back("kept aside: " + file);
  }
  return found;
}

TEST(KilledDuringPlay, EveryStartFindsTheRunAndTheFatesandInAgreement) {
  const testing::ScopedEnv assets("CASTAWAY_ASSETS_DIR", kAssets);
  const testing::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  const testing::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  // A profile with a saved run, and a returning player's daily gift taken,
  // so that the kills below meet no gift.
  ASSERT_TRUE(exitedWell(waitFor(startGame(
      data, {"--seed", "1", "--new-run", "normal", "--script", kScripts + "/setup.txt"}))));
  ASSERT_TRUE(exitedWell(
      waitFor(startGame(data, {"--seed", "2", "--script", kScripts + "/title_gift.txt"}))));
  const Found before = startOn(data);
  ASSERT_TRUE(before.runLoads);
  ASSERT_TRUE(before.failures.empty()) << before.failures.front();
  const float apart = before.balance - before.tally;

  // One round played whole: how long a round takes.
  const auto begun = Clock::now();
  ASSERT_TRUE(
      exitedWell(waitFor(startGame(data, {"--seed", "3", "--script", kScripts + "/play.txt"}))));
  const auto round = Clock::now() - begun;
  const Found whole = startOn(data);
  ASSERT_TRUE(whole.runLoads);
  EXPECT_GT(whole.tally, before.tally) << "the round paid nothing";
  EXPECT_NEAR(whole.balance - whole.tally, apart, 0.01f);

  const char* longTests = std::getenv("CASTAWAY_LONG_TESTS");
  const int kills = longTests != nullptr && std::string(longTests) == "1" ? 300 : 24;
  std::mt19937 dice(19);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(round).count());
  float previous = whole.balance;
  for (int k = 0; k < kills; ++k) {
    const long after = moment(dice);
    SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(after) + " us");
    const pid_t game =
        startGame(data, {"--seed", std::to_string(10 + k), "--script", kScripts + "/play.txt"});
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(after));
    ::kill(game, SIGKILL);
    waitFor(game);
    const Found found = startOn(data);
    ASSERT_TRUE(found.started);
    for (const std::string& failure : found.failures) ADD_FAILURE() << failure;
    ASSERT_TRUE(found.runLoads) << "the saved run is gone";
    // The fatesand less the run's tally stays where it was: every fatesand
    // paid is on file with the run that paid for it.
    EXPECT_NEAR(found.balance - found.tally, apart, 0.01f)
        << "balance " << found.balance << ", run tally " << found.tally;
    // And it is never below what it was before the session.
    EXPECT_GE(found.balance, previous - 0.001f);
    previous = found.balance;
  }
}

}  // namespace
}  // namespace castaway
