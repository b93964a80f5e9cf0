/*
 * Hands argument lists, without a program name, to the options parser and checks what comes back.
 * Accepted lines are asserted with ok() before their options are read, and the parser's error is
 * printed if that fails, so a refused line ends the test there instead of comparing values that
 * were never set. Refused lines sit in a table at the end, where a row pairs the arguments with a
 * piece of the message they must produce. The tests share no state and can run in any order.
 */
#include "app/sim/lib/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/param_names.h"

namespace castaway::sim {
namespace {

// Lets a test write a command line as a braced list. The vector is gone once the calling statement
// ends, so results may not refer to it; the views inside point at string literals, which last as
// long as the program.
ParsedOptions parse(std::vector<std::string_view> args) {
  return parseOptions(args);
}

TEST(SimOptions, DefaultsOfEachCommand) {
  const ParsedOptions draws = parse({"draws"});
  ASSERT_TRUE(draws.ok()) << draws.error;
  EXPECT_EQ(draws.options.command, Command::draws);
  EXPECT_EQ(draws.options.draws.draws, 1'000'000);
  EXPECT_TRUE(draws.options.draws.talents.empty());
  EXPECT_EQ(draws.options.draws.gear, GearLevels{});

  const ParsedOptions runs = parse({"runs"});
  ASSERT_TRUE(runs.ok()) << runs.error;
  EXPECT_EQ(runs.options.command, Command::runs);
  EXPECT_EQ(runs.options.runs.mode, SimMode::normal);
  EXPECT_EQ(runs.options.runs.strategy, "cautious");
  // The default is present even though this run is in normal mode, where giving --max-days is an
  // error; the table below has that case.
  EXPECT_EQ(runs.options.runs.maxDays, 1000);
  // Zero comes only from leaving the flag out: --jobs 0 is refused in the table below.
  EXPECT_EQ(runs.options.runs.jobs, 0);  // all cores
  EXPECT_FALSE(runs.options.runs.json);
}

TEST(SimOptions, EveryRunsFlagInBothSpellings) {
  // Mixes "--flag value" with "--flag=value", so a value taken from the wrong place would upset
  // the arguments after it. The survive mode is needed here, because --max-days is refused without
  // it.
  const ParsedOptions p = parse({"runs", "--mode", "survive", "--runs=250", "--strategy", "greedy",
                                 "--gear=ssr=3,medic=10", "--seed", "18446744073709551615",
                                 "--jobs=8", "--max-days", "40", "--svg", "out.svg", "--json"});
  ASSERT_TRUE(p.ok()) << p.error;
  const RunsOptions& o = p.options.runs;
  EXPECT_EQ(o.mode, SimMode::survive);
  EXPECT_EQ(o.runs, 250);
  EXPECT_EQ(o.strategy, "greedy");
  // The argument --gear=ssr=3,medic=10 has three equals signs. The first ends the flag name, and
  // the rest, ssr=3,medic=10, is split at the comma into levels; 10 is the highest level medic
  // takes. The parentheses keep the macro from reading the comma inside the braces as a further
  // argument.
  EXPECT_EQ(o.gear, (GearLevels{.ssr = 3, .medic = 10}));
  // This is 2^64 - 1, the largest 64-bit unsigned value. Reading the seed as a signed number would
  // refuse it or change it.
  EXPECT_EQ(o.seed, 18446744073709551615ULL);
  EXPECT_EQ(o.jobs, 8);
  EXPECT_EQ(o.maxDays, 40);
  EXPECT_EQ(o.svgPath, "out.svg");
  EXPECT_TRUE(o.json);
}

TEST(SimOptions, CareerDefaultsAndEveryFlag) {
  const ParsedOptions defaults = parse({"career"});
  ASSERT_TRUE(defaults.ok()) << defaults.error;
  const CareerOptions& d = defaults.options.career;
  EXPECT_EQ(defaults.options.command, Command::career);
  EXPECT_EQ(d.modes, std::vector<SimMode>{SimMode::normal});
  EXPECT_EQ(d.strategy, "cautious");
  EXPECT_EQ(d.gear, GearLevels{});
  EXPECT_EQ(d.gearPolicy, GearPolicy::cheapest);
  EXPECT_EQ(d.resurrect, Resurrect::never);
  EXPECT_TRUE(d.firstAidKit);
  EXPECT_EQ(d.runsPerDay, 1);

  // The modes are one argument with a space after the comma, and -j stands in for --jobs. Values
  // differ from the defaults checked above, so a flag that was read but not stored would show.
  const ParsedOptions p = parse({"career",
                                 "--careers=30",
                                 "--modes",
                                 "combo100, hard",
                                 "--strategy",
                                 "greedy",
                                 "--gear",
                                 "daily=2",
                                 "--buy=ssr-first",
                                 "--keep",
                                 "60",
                                 "--resurrect",
                                 "affordable",
                                 "--first-aid-kit=skip",
                                 "--fatesand-videos",
                                 "2",
                                 "--runs-per-day=3",
                                 "--max-runs",
                                 "7",
                                 "--seed",
                                 "9",
                                 "-j",
                                 "2",
                                 "--svg=c.svg",
                                 "--json"});
  ASSERT_TRUE(p.ok()) << p.error;
  const CareerOptions& o = p.options.career;
  EXPECT_EQ(o.careers, 30);
  // The space before hard is dropped and the order given is kept. The list includes hard because
  // combo100 needs normal or hard beside it; trade,combo100 is refused in the table below.
  EXPECT_EQ(o.modes, (std::vector<SimMode>{SimMode::combo100, SimMode::hard}));
  EXPECT_EQ(o.strategy, "greedy");
  EXPECT_EQ(o.gear, GearLevels{.daily = 2});
  EXPECT_EQ(o.gearPolicy, GearPolicy::ssrFirst);
  // Set by --keep, as gearPolicy is set by --buy: the flag and the field have different names.
  EXPECT_EQ(o.reserve, 60);
  EXPECT_EQ(o.resurrect, Resurrect::whenAffordable);
  EXPECT_FALSE(o.firstAidKit);
  EXPECT_EQ(o.fatesandVideos, 2);
  EXPECT_EQ(o.runsPerDay, 3);
  EXPECT_EQ(o.maxRuns, 7);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.jobs, 2);
  EXPECT_EQ(o.svgPath, "c.svg");
  EXPECT_TRUE(o.json);
}

// Only the spaces around a name go, not those within it: "good lucky, greed ,collector" gives
// "good lucky", "greed" and "collector".
TEST(SimOptions, TalentsAreTrimmedAndKeptInOrder) {
  const ParsedOptions p = parse({"draws", "--talents", "good lucky, greed ,collector", "--draws",
                                 "5", "--gear", "food=15,water=1,earn=2,daily=4", "--json"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.draws.talents,
            (std::vector<std::string>{"good lucky", "greed", "collector"}));
  EXPECT_EQ(p.options.draws.draws, 5);
  // 15 is the top level for food. Tracks not named in the flag must keep their default, since the
  // comparison covers the whole struct.
  EXPECT_EQ(p.options.draws.gear, (GearLevels{.food = 15, .water = 1, .earn = 2, .daily = 4}));
  EXPECT_TRUE(p.options.draws.json);
}

TEST(SimOptions, HelpAnywhere) {
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--help"}, {"-h"}, {"help"}, {"runs", "--help"}, {"draws", "--mode=x", "-h"}}) {
    const ParsedOptions p = parse(args);
    // Help wins only when nothing before it was wrong.
    if (args.size() == 3) {
      // The size singles out draws --mode=x -h, the one list of three. Arguments are taken from
      // left to right, and draws has no --mode, so the error comes before -h is reached. Another
      // list of three added above would be expected to fail too.
      EXPECT_FALSE(p.ok());
      continue;
    }
    ASSERT_TRUE(p.ok()) << p.error;
    // Help replaces a command already read, so runs --help gives help and not runs.
    EXPECT_EQ(p.options.command, Command::help);
  }
}

// The list is kept by hand and also holds commands and some values. A new flag is checked only
// once it is added here.
TEST(SimOptions, HelpDocumentsEveryFlag) {
  const std::string help = helpText();
  for (const char* flag : {"--draws",        "--talents",   "--gear",          "--seed",
                           "--json",         "--mode",      "--runs",          "--strategy",
                           "--jobs",         "--max-days",  "--svg",           "--help",
                           "--version",      "cautious",    "greedy",          "combo100",
                           "career",         "--careers",   "--modes",         "--buy",
                           "--keep",         "--resurrect", "--first-aid-kit", "--fatesand-videos",
                           "--runs-per-day", "--max-runs",  "ssr-first",       "affordable"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

// GoogleTest keeps these rows until the tests run, so the views must point at text that lives that
// long, as string literals do.
struct BadCase {
  std::vector<std::string_view> args;
  std::string_view says;  // part of the error message
};

// Needs no set-up of its own; it exists to carry the row to the test through GetParam().
class SimOptionsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SimOptionsErrors, NameTheProblem) {
  const ParsedOptions p = parseOptions(GetParam().args);
  ASSERT_FALSE(p.ok());
  // Matching a part leaves the rest of the wording free to change. On a mismatch the full message
  // is printed.
  EXPECT_NE(p.error.find(GetParam().says), std::string::npos) << p.error;
}

// Numbers are tried at and past their edges: ssr=16 and medic=11 are one over their limits, and
// 99999999999999999999 is too large for 64 bits. Signs and trailing text are refused as well, as
// in +5 and 12x. A stray comma is reported differently by each list: gear says it ends with a
// comma, talents speak of an empty name, and modes give an unknown mode "".
INSTANTIATE_TEST_SUITE_P(
    Table, SimOptionsErrors,
    ::testing::Values(BadCase{{}, "missing command"}, BadCase{{"walk"}, "unknown command"},
                      BadCase{{"--runs", "5"}, "give a command"},
                      BadCase{{"runs", "--frobnicate"}, "unknown flag --frobnicate"},
                      BadCase{{"draws", "--mode", "hard"}, "unknown flag --mode for draws"},
                      BadCase{{"draws", "--svg", "x.svg"}, "unknown flag --svg"},
                      BadCase{{"runs", "--talents", "greed"}, "unknown flag --talents"},
                      BadCase{{"runs", "--runs"}, "--runs needs a value"},
                      BadCase{{"runs", "--runs", "0"}, "from 1 to"},
                      BadCase{{"runs", "--runs", "-3"}, "--runs must be"},
                      BadCase{{"runs", "--runs", "12x"}, "--runs must be"},
                      BadCase{{"runs", "--runs", "99999999999999999999"}, "--runs must be"},
                      BadCase{{"draws", "--draws", "+5"}, "--draws must be"},
                      BadCase{{"runs", "--jobs", "0"}, "--jobs must be"},
                      BadCase{{"runs", "--jobs", "5000"}, "--jobs must be"},
                      BadCase{{"runs", "--seed", "-1"}, "--seed must be"},
                      BadCase{{"runs", "--seed", "abc"}, "--seed must be"},
                      BadCase{{"runs", "--mode", "easy"}, "--mode must be"},
                      BadCase{{"runs", "--strategy", "reckless"}, "unknown strategy \"reckless\""},
                      BadCase{{"runs", "--max-days", "50"}, "survive runs only"},
                      BadCase{{"runs", "--mode=survive", "--max-days", "0"}, "--max-days must be"},
                      BadCase{{"runs", "--svg="}, "--svg needs a file name"},
                      BadCase{{"runs", "--json=yes"}, "--json takes no value"},
                      BadCase{{"runs", "--gear", "luck=3"}, "no track \"luck\""},
                      BadCase{{"runs", "--gear", "ssr=16"}, "from 0 to 15"},
                      BadCase{{"runs", "--gear", "medic=11"}, "from 0 to 10"},
                      BadCase{{"runs", "--gear", "ssr"}, "is not track=level"},
                      BadCase{{"runs", "--gear", "ssr=1,"}, "ends with a comma"},
                      BadCase{{"runs", "--gear", "food=-1"}, "from 0 to 15"},
                      BadCase{{"draws", "--talents", "lucky"}, "unknown talent \"lucky\""},
                      BadCase{{"draws", "--talents", "greed,,fat"}, "empty name"},
                      BadCase{{"career", "--modes", "trade,combo100"}, "needs normal or hard"},
                      BadCase{{"career", "--modes", "normal,"}, "unknown mode \"\""},
                      BadCase{{"career", "--buy", "all"}, "--buy must be"},
                      BadCase{{"career", "--resurrect", "always"}, "--resurrect must be"},
                      BadCase{{"career", "--first-aid-kit", "yes"}, "--first-aid-kit must be"},
                      BadCase{{"career", "--runs-per-day", "0"}, "--runs-per-day must be"},
                      BadCase{{"career", "--max-runs", "0"}, "--max-runs must be"},
                      BadCase{{"career", "--runs", "5"}, "unknown flag --runs for career"},
                      BadCase{{"--help", "runs"}, "--help takes nothing"},
                      BadCase{{"--version", "draws"}, "--version takes nothing"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      // Builds the test's name from its arguments: runs --runs 0 becomes "runs --runs 0 ", with a
      // space after each. GoogleTest needs names that are unique, not empty and made of letters,
      // digits and underscores, hence namePart and the words used for the row without arguments.
      // Two rows with the same arguments would clash.
      std::string args;
      for (const std::string_view arg : info.param.args) (args += arg) += ' ';
      return castaway::testing::namePart(args.empty() ? "no arguments" : args);
    });

}  // namespace
}  // namespace castaway::sim
