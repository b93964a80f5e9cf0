/*
 * Checks how command-line arguments become launch options. Each parsing test passes a list to
 * parseLaunchOptions() and reads the result: ok() tells whether it was accepted, options holds the
 * values and error the message. Good input is compared value by value, bad input by a piece of
 * text its error must contain. The tests share no state, so they can run in any order.
 */
#include "app/launch/launch_options.h"

#include <gtest/gtest.h>

namespace castaway {
namespace {

// Lets a test write its arguments as a braced list, without the program's name. The views point at
// string literals, which outlive the call.
ParsedLaunch parse(std::vector<std::string_view> args) {
  return parseLaunchOptions(args);
}

TEST(LaunchOptions, DefaultsAreAWindowWithTheSystemLanguage) {
  const ParsedLaunch p = parse({});
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.options.mode, RunMode::windowed);
  // An empty language means that none was asked for, and an unset seed stays distinct from a seed
  // of 0.
  EXPECT_TRUE(p.options.language.empty());
  EXPECT_FALSE(p.options.seed.has_value());
  EXPECT_EQ(p.options.logLevel, log::Level::info);
}

// Mixes "--flag value" and "--flag=value" in one call, so a value taken from the next argument
// must not upset the flag after it. The language shows that a value with spaces stays whole.
TEST(LaunchOptions, ReadsEveryFlagInBothForms) {
  const ParsedLaunch p =
      parse({"--headless", "--data-dir", "/tmp/d", "--settings=/tmp/s.json", "--lang",
             "Chinese (Traditional)", "--seed=42", "--log-level", "debug", "--script", "a.txt",
             "--screenshot", "b.png", "--size", "390x844", "--safe-area=47,0,34,0"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.mode, RunMode::headless);
  EXPECT_EQ(p.options.dataDir, "/tmp/d");
  EXPECT_EQ(p.options.settingsFile, "/tmp/s.json");
  EXPECT_EQ(p.options.language, "Chinese (Traditional)");
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.logLevel, log::Level::debug);
  EXPECT_EQ(p.options.scriptFile, "a.txt");
  EXPECT_EQ(p.options.screenshotFile, "b.png");
  EXPECT_EQ(p.options.size, (WindowSize{390, 844}));
  // The outer parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(p.options.safeArea, (std::array<float, 4>{47, 0, 34, 0}));
}

TEST(LaunchOptions, NewRunTakesEachModeByName) {
  EXPECT_FALSE(parse({}).options.newRun.has_value());
  const struct {
    std::vector<std::string_view> args;
    RunKind kind;
  } cases[] = {{{"--new-run", "normal"}, RunKind::normal},
               {{"--new-run", "hard"}, RunKind::hard},
               {{"--new-run=trade"}, RunKind::trade},
               {{"--new-run", "survive"}, RunKind::survive},
               {{"--headless", "--new-run", "combo100"}, RunKind::combo100}};
  for (const auto& c : cases) {
    const ParsedLaunch p = parseLaunchOptions(c.args);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.newRun, c.kind) << c.args.back();
  }
}

TEST(LaunchOptions, ClockStartsTheGameOnADayOfTheCalendar) {
  EXPECT_FALSE(parse({}).options.clock.has_value());
  const ParsedLaunch p = parse({"--clock=2024-02-29T23:59:58"});
  ASSERT_TRUE(p.ok()) << p.error;
  // Must be an ASSERT, as the lines below read through the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(p.options.clock.has_value());
  EXPECT_EQ(p.options.clock->year, 2024);
  EXPECT_EQ(p.options.clock->month, 2);
  EXPECT_EQ(p.options.clock->day, 29) << "a leap day exists";
  EXPECT_EQ(p.options.clock->second, 58);
}

// A flag with nothing after it and a flag with an empty value are told apart: "--data-dir" alone
// needs a value, "--data-dir=" needs a folder. Sizes such as 10x10 and 99999x844 are well formed
// but still refused, and a seed of -1 must not wrap round to a large number.
TEST(LaunchOptions, BadInputIsAClearError) {
  const struct {
    std::vector<std::string_view> args;
    const char* mentions;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--seed", "12x"}, "12x"},
      {{"--seed", "-1"}, "-1"},
      {{"--lang", "Klingon"}, "Klingon"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--new-run", "easy"}, "easy"},
      {{"--new-run=Normal"}, "Normal"},
      {{"--new-run"}, "--new-run needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--settings", ""}, "--settings needs a file"},
      {{"--clock", "2026-02-30T12:00:00"}, "2026-02-30T12:00:00"},
      {{"--clock", "2026-03-05 12:00:00"}, "2026-03-05 12:00:00"},
      {{"--clock", "2026-03-05T24:00:00"}, "T24"},
      {{"--clock=tomorrow"}, "tomorrow"},
      {{"--size", "390"}, "390"},
      {{"--size", "390x"}, "390x"},
      {{"--size=x844"}, "x844"},
      {{"--size", "390x844x2"}, "390x844x2"},
      {{"--size", "-390x844"}, "-390x844"},
      {{"--size", "10x10"}, "10x10"},
      {{"--size", "390X844"}, "390X844"},
      {{"--size", "99999x844"}, "99999x844"},
      {{"--safe-area", "47,0,34"}, "47,0,34"},
      {{"--safe-area", "47,0,34,0,1"}, "47,0,34,0,1"},
      {{"--safe-area", "47,,34,0"}, "47,,34,0"},
      {{"--safe-area", "47,0,-34,0"}, "47,0,-34,0"},
      {{"--safe-area", "top"}, "top"},
  };
  for (const auto& c : cases) {
    const ParsedLaunch p = parseLaunchOptions(c.args);
    EXPECT_FALSE(p.ok()) << c.mentions;
    // The error only has to contain the text, so "T24" is enough to show that the hour was quoted
    // back.
    EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
  }
}

// The list is kept by hand: a new flag is checked here only once it is added.
TEST(LaunchOptions, HelpNamesEveryFlag) {
  const std::string help = launchHelp("castaway");
  for (const char* flag : {"--help", "--version", "--headless", "--offscreen", "--data-dir",
                           "--settings", "--lang", "--seed", "--log-level", "--script",
                           "--screenshot", "--new-run", "--clock", "--size", "--safe-area"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace castaway
