// The monkey: its command line, runs that replay step for step from the
// same seed (so a failure's "--monkey S:K" meets the same fault), a screen
// with no way out found as stuck, and the check that every save loads again.

#include "app/launch/monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/launch/game_app.h"
#include "app/launch/launch_options.h"
#include "app/launch/monkey_plan.h"
#include "app/launch/monkey_run.h"
#include "app/launch/save_check.h"
#include "platform/core/paths.h"
#include "profile/gdata.h"
#include "rules/player_data.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

struct PlanCase {
  const char* text;
  std::optional<MonkeyPlan> plan;  // none: refused
};

// The seed may use the full unsigned 64-bit range: 18446744073709551615 is the largest value and
// is accepted, and one more overflows and is refused. A step count, where a colon announces one,
// must be at least 1. Without a colon the default count applies.
TEST(MonkeyPlan, IsASeedWithAnOptionalStepCount) {
  const PlanCase cases[] = {
      {"7", MonkeyPlan{7, MonkeyPlan::kDefaultSteps}},
      {"7:100", MonkeyPlan{7, 100}},
      {"0:1", MonkeyPlan{0, 1}},
      {"18446744073709551615:5", MonkeyPlan{18446744073709551615ULL, 5}},
      {"", std::nullopt},
      {"x", std::nullopt},
      {"-1", std::nullopt},
      {"7:", std::nullopt},
      {":5", std::nullopt},
      {"7:0", std::nullopt},
      {"7:-3", std::nullopt},
      {"7:5:3", std::nullopt},
      {"7:2x", std::nullopt},
      {"18446744073709551616", std::nullopt},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const std::optional<MonkeyPlan> plan = parseMonkeyPlan(c.text, why);
    // Stops the test on a mismatch, so that the code below can read c.plan whenever plan holds a
    // value.
    ASSERT_EQ(plan.has_value(), c.plan.has_value()) << why;
    if (plan) {
      EXPECT_EQ(plan->seed, c.plan->seed);
      EXPECT_EQ(plan->steps, c.plan->steps);
    } else {
      EXPECT_NE(why.find("--monkey"), std::string::npos) << why;
    }
  }
}

// The start depends on the seed modulo 6, and twelve seeds go round twice. Seed 8, for example,
// gives 8 % 6 = 2, the hard run.
TEST(MonkeyPlan, SeedsInTurnStartOnTheTitleAndOnEachMode) {
  const std::optional<RunKind> expected[] = {std::nullopt,   RunKind::normal,  RunKind::hard,
                                             RunKind::trade, RunKind::survive, RunKind::combo100};
  for (std::uint64_t seed = 0; seed < 12; ++seed) {
    EXPECT_EQ(monkeyStartRun(seed), expected[seed % 6]) << "seed " << seed;
  }
}

// The player changes only after all six starts have been used: seeds 0 to 5 are fresh, 6 to 11
// returning, 12 to 17 rescued, and 18 is fresh again. That makes 18 combinations, and 36 seeds
// cover them twice.
TEST(MonkeyPlan, EachStartIsPlayedByEachKindOfPlayer) {
  const MonkeyPlayer expected[] = {MonkeyPlayer::fresh, MonkeyPlayer::returning,
                                   MonkeyPlayer::rescued};
  for (std::uint64_t seed = 0; seed < 36; ++seed) {
    EXPECT_EQ(monkeyPlayer(seed), expected[seed / 6 % 3]) << "seed " << seed;
  }
}

// The monkey fills in a game seed and a clock only where the command line gave none. In the first
// call both come from the monkey; in the second, the explicit seed 9 and the clock at 8:30 win
// over the monkey's 42 and its own day.
TEST(MonkeyLaunch, SeedsTheGameWithItsSeedAndRunsOnlyOnVirtualTime) {
  ParsedLaunch p = parseLaunchOptions({"--headless", "--monkey", "42:10"});
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_TRUE(p.options.monkey.has_value());
  EXPECT_EQ(p.options.monkey->steps, 10);
  EXPECT_EQ(p.options.seed, 42u) << "the game draws from the monkey's seed";
  ASSERT_TRUE(p.options.clock.has_value());
  EXPECT_EQ(p.options.clock->ticks, monkeyClockStart().ticks) << "and lives on its own day";

  p = parseLaunchOptions(
      {"--monkey=42", "--offscreen", "--seed", "9", "--clock", "2026-03-05T08:30:00"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.seed, 9u) << "an explicit game seed stands";
  ASSERT_TRUE(p.options.clock.has_value());
  EXPECT_EQ(p.options.clock->hour, 8) << "and an explicit clock";

  // A monkey needs --headless or --offscreen and can't be combined with a script. Each error has
  // to name the flag or the value at fault.
  const struct {
    std::vector<std::string_view> args;
    const char* mentions;
  } refused[] = {
      {{"--monkey", "5"}, "--headless"},
      {{"--headless", "--monkey", "5", "--script", "a.txt"}, "--script"},
      {{"--headless", "--monkey", "five"}, "five"},
      {{"--headless", "--monkey"}, "needs a value"},
  };
  for (const auto& c : refused) {
    const ParsedLaunch bad = parseLaunchOptions(c.args);
    EXPECT_FALSE(bad.ok()) << c.args.back();
    EXPECT_NE(bad.error.find(c.mentions), std::string::npos) << bad.error;
  }
}

// The command leaves out the --monkey part, and also the seed in the first case: it was derived
// from the monkey's 3 and would be derived again. An explicit seed or clock can't be recovered
// that way and is written out. The language is quoted because its space and brackets mean
// something to a shell.
TEST(MonkeyLaunch, TheReplayCommandKeepsWhatChangesTheRun) {
  ParsedLaunch p = parseLaunchOptions(
      {"--headless", "--new-run", "trade", "--lang", "Chinese (Traditional)", "--monkey", "3"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(monkeyReplayCommand(p.options),
            "castaway --headless --new-run trade --lang 'Chinese (Traditional)'");
  p = parseLaunchOptions(
      {"--headless", "--seed", "8", "--clock", "2026-03-05T08:30:00", "--monkey", "3"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(monkeyReplayCommand(p.options),
            "castaway --headless --seed 8 --clock 2026-03-05T08:30:00");
}

// The game as the executable runs it, headless on a fresh game, with a
// monkey of the seed; the trace after each step.
std::vector<std::uint64_t> traceOfRun(std::uint64_t seed, int steps) {
  // The game is declared first so that it outlives the app and the monkey, which run on it. It
  // gets the same seed as the monkey, because a replay needs both sources of chance to repeat.
  testing::FreshGame fresh(seed);
  game().localization().loadShipped();
  LaunchOptions options;
  options.mode = RunMode::headless;
  options.newRun = monkeyStartRun(seed);
  std::ostringstream out;
  std::ostringstream err;
  GameApp app(options, out, err);
  EXPECT_TRUE(app.waitForMainScene());
  Monkey monkey(app.engine(), MonkeyPlan{seed, steps});
  // One trace is kept for each step that step() reports as done, so the trace after step n is at
  // index n - 1 and the size equals the number of steps.
  std::vector<std::uint64_t> traces;
  while (monkey.step()) traces.push_back(monkey.report().trace);
  EXPECT_TRUE(monkey.report().ok()) << monkey.report().failure;
  EXPECT_EQ(monkey.report().steps, steps);
  return traces;
}

class MonkeyReplay : public ::testing::TestWithParam<std::uint64_t> {
 protected:
  testing::LogCapture log;
};

// Two runs of 300 steps have to agree completely, and a run of 123 steps has to match the first
// 123 traces. This is what allows a failure at step K to be replayed with only K steps.
TEST_P(MonkeyReplay, AShorterRunOfTheSameSeedPlaysTheSameStepsAsFarAsItGoes) {
  const std::uint64_t seed = GetParam();
  const std::vector<std::uint64_t> full = traceOfRun(seed, 300);
  ASSERT_EQ(full.size(), 300u);
  const std::vector<std::uint64_t> again = traceOfRun(seed, 300);
  EXPECT_EQ(again, full);
  const std::vector<std::uint64_t> replay = traceOfRun(seed, 123);
  ASSERT_EQ(replay.size(), 123u);
  // std::equal reads as many elements of full as replay holds. The size checks above make sure
  // that 123 are there.
  EXPECT_TRUE(std::equal(replay.begin(), replay.end(), full.begin()));
  // Adding 6 keeps the seed modulo 6, so both runs begin in the same mode: 3 and 9 both start a
  // trade run. A different trace then doesn't come from a different starting mode.
  const std::vector<std::uint64_t> other = traceOfRun(seed + 6, 300);
  EXPECT_NE(other.back(), full.back()) << "another seed, another run";
}

// The names stand in the order of monkeyStartRun, by seed modulo 6, and have to change along with
// it. Seed 2 is labelled FromAHardRun.
std::string startName(const ::testing::TestParamInfo<std::uint64_t>& info) {
  constexpr const char* kStarts[] = {"FromTheTitle",  "FromANormalRun",  "FromAHardRun",
                                     "FromATradeRun", "FromASurviveRun", "FromACombo100Run"};
  return kStarts[info.param % 6];
}

INSTANTIATE_TEST_SUITE_P(Starts, MonkeyReplay, ::testing::Values(0u, 2u, 3u), startName);

// The plan allows 100 steps more than the stuck limit, so the run can only end early because it
// was found stuck. The counters then show that taps, drags and keys were all tried and that no key
// was taken.
TEST(MonkeyStuck, AScreenThatTakesNothingIsReportedAtTheStepItWasNoticed) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Engine engine;  // an empty canvas: no button, no key handler
  Monkey monkey(engine, MonkeyPlan{5, Monkey::kStuckSteps + 100});
  const MonkeyReport& report = monkey.run();
  EXPECT_FALSE(report.ok());
  EXPECT_EQ(report.failedStep, Monkey::kStuckSteps);
  EXPECT_EQ(report.steps, Monkey::kStuckSteps);
  EXPECT_NE(report.failure.find("stuck on no panel"), std::string::npos) << report.failure;
  EXPECT_GT(report.taps, 0);
  EXPECT_GT(report.drags, 0);
  EXPECT_GT(report.keys, 0);
  EXPECT_EQ(report.keysTaken, 0);
}

TEST(MonkeyStuck, AKeyTakenNowAndThenKeepsTheRunGoing) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Engine engine;
  // Owns the key handlers. It is declared after the engine and therefore ends before it.
  Lifetime screen;
  // Each key the monkey knows gets a handler that reports it as taken. Taps and drags still hit
  // nothing, so the keys alone keep the run from counting as stuck through all its steps.
  for (const std::string_view key : Monkey::kKnownKeys) {
    engine.addKeyHandler(screen.owner(), key, [] { return true; });
  }
  Monkey monkey(engine, MonkeyPlan{5, Monkey::kStuckSteps + 100});
  const MonkeyReport& report = monkey.run();
  EXPECT_TRUE(report.ok()) << report.failure;
  EXPECT_EQ(report.steps, Monkey::kStuckSteps + 100);
  EXPECT_EQ(report.keysTaken, report.keys);
}

// The check after a run, on a data directory of its own.
class ReloadSaves : public ::testing::Test {
 protected:
  // Loading the saves can leave a log file attached and the data directory overridden for the
  // whole process. Both are undone while the temporary folder still exists.
  void TearDown() override {
    log::detachFile();
    paths::setDataDirOverride({});
  }
  LaunchOptions options() const {
    LaunchOptions o;
    o.mode = RunMode::headless;
    o.dataDir = dir.path().string();
    o.monkey = MonkeyPlan{1, 1};
    return o;
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    // A fresh directory has no entries or files folder yet, and an output stream does not create
    // one; without this the write would fail silently.
    fs::create_directories((dir.path() / name).parent_path());
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
  }

  testing::LogCapture logs;
  const testing::ScopedEnv noSettingsOverride{"CASTAWAY_SETTINGS", std::nullopt};
  testing::TempDir dir;
};

TEST_F(ReloadSaves, AFreshDataDirectoryLoadsWithNothingToSay) {
  // The second argument holds the files already known to be kept aside. Empty means that any such
  // file counts as a new problem.
  EXPECT_EQ(reloadSaves(options(), {}), std::vector<std::string>{});
  EXPECT_TRUE(keptAsideFiles(dir.path().string()).empty());
}

// One damaged file gives two problems in a fixed order: the entry that failed to load, then the
// file it was moved to. The texts are compared by their beginnings, since rfind(text, 0) == 0
// means "starts with", and what follows the final dot is left open.
TEST_F(ReloadSaves, ADamagedEntryIsNamedWithTheFileKeptAside) {
  writeFile("entries/" + std::string(GData::kFatesand) + ".json", "{ not json");
  const std::vector<std::string> problems = reloadSaves(options(), {});
  ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0].rfind("fatesand: ", 0), 0u) << problems[0];
  EXPECT_EQ(problems[1].rfind("kept aside: entries/" + std::string(GData::kFatesand) + ".json.", 0),
            0u)
      << problems[1];
  EXPECT_EQ(keptAsideFiles(dir.path().string()).size(), 1u);
}

// The first call moves the damaged file aside and reports it. Its name is then in the set handed
// to the second call, which has nothing new to report although the file is still there.
TEST_F(ReloadSaves, FilesKeptAsideBeforeTheRunAreNotCountedAgain) {
  writeFile("entries/" + std::string(GData::kFatesand) + ".json", "{ not json");
  ASSERT_FALSE(reloadSaves(options(), {}).empty());
  const std::set<std::string> before = keptAsideFiles(dir.path().string());
  EXPECT_EQ(reloadSaves(options(), before), std::vector<std::string>{})
      << "the fresh entry that replaced it loads";
}

TEST_F(ReloadSaves, ADamagedRunFileIsNamedWithItsMode) {
  // The space after \x02 matters: a hex escape takes every hex digit that follows, so it would
  // swallow the b of "bytes".
  writeFile("files/" + std::string(PlayerData::FILE_HARD), "garbled \x01\x02 bytes");
  const std::vector<std::string> problems = reloadSaves(options(), {});
  // True when at least one problem starts with the given text. The order and number of problems
  // are left open here, unlike in the entry test.
  const auto holds = [&](const std::string& start) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(holds("the hard run: ")) << ::testing::PrintToString(problems);
  EXPECT_TRUE(holds("kept aside: files/" + std::string(PlayerData::FILE_HARD) + ".damaged"))
      << ::testing::PrintToString(problems);
  // The check looks at beginnings only, so "the hard run: " does not match it. A line starting
  // with plain "run: " would mean the same damage was reported a second time without its mode.
  EXPECT_FALSE(holds("run: ")) << "named once, with its mode";
}

}  // namespace
}  // namespace castaway
