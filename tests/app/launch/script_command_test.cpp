/*
 * Turns script text into commands with parseScript and compares the fields that come back; no
 * command is run. GoodLine and ValueLine rows hold what a valid line must produce, BadLine rows a
 * piece of the reason a refused line must give. A parse ends either in a list of commands or in an
 * error with its line, command and reason, so the table tests check ok() before they read the side
 * that applies. Nested tries, line counting and scroll distances have tests of their own.
 */
#include "app/launch/script_command.h"

#include <gtest/gtest.h>

#include <string>

namespace castaway {
namespace {

// A field the command does not use still has its expected value in the row, empty text or 0, so a
// word that lands in the wrong field fails the case.
struct GoodLine {
  const char* line;
  ScriptOp op;
  const char* path;
  const char* argument;
  double seconds;
};

// Quotes let a path hold blanks, as in "//card1/Text (1)", and keep the blanks at the ends of an
// expected text. Without quotes the text runs to the end of the line: its ends are trimmed, but
// the two blanks inside "two  words" stay.
TEST(ScriptCommands, EachCommandReadsItsPathTextFileOrSeconds) {
  const GoodLine cases[] = {
      {"tap main/titlePanel/btnGroup/showRankPanel", ScriptOp::tap,
       "main/titlePanel/btnGroup/showRankPanel", "", 0},
      {"tap //showRankPanel", ScriptOp::tap, "//showRankPanel", "", 0},
      {"tap \"//card1/Text (1)\"", ScriptOp::tap, "//card1/Text (1)", "", 0},
      {"wait 0.5", ScriptOp::wait, "", "", 0.5},
      {"wait 3", ScriptOp::wait, "", "", 3.0},
      {"wait 0", ScriptOp::wait, "", "", 0.0},
      {"expect //heading Castaway", ScriptOp::expect, "//heading", "Castaway", 0},
      {"expect //tip   two  words  ", ScriptOp::expect, "//tip", "two  words", 0},
      {"expect //tip \" padded \"", ScriptOp::expect, "//tip", " padded ", 0},
      {"expect \"//card1/Text (1)\" (3)", ScriptOp::expect, "//card1/Text (1)", "(3)", 0},
      {"expect-visible //titlePanel", ScriptOp::expectVisible, "//titlePanel", "", 0},
      {"expect-hidden //gamePanel", ScriptOp::expectHidden, "//gamePanel", "", 0},
      {"dump", ScriptOp::dump, "", "", 0},
      {"dump //titlePanel", ScriptOp::dump, "//titlePanel", "", 0},
      {"shot out/title.png", ScriptOp::shot, "", "out/title.png", 0},
      {"shot \"my shots/Title.PNG\"", ScriptOp::shot, "", "my shots/Title.PNG", 0},
      {"show gameOverPanel", ScriptOp::show, "", "gameOverPanel", 0},
      {"\t  show   WinPanel  \r", ScriptOp::show, "", "WinPanel", 0},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript script = parseScript(c.line);
    // Stops here on a refused line, since commands would be empty and the index below out of
    // range. The message reads script.error only when the check fails, which is when there is an
    // error to read.
    ASSERT_TRUE(script.ok()) << script.error->text();
    ASSERT_EQ(script.commands.size(), 1u);
    const ScriptCommand& command = script.commands[0];
    EXPECT_EQ(command.op, c.op);
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(command.argument, c.argument);
    // Compared exactly, which works because 0.5, 3 and 0 have exact binary forms.
    EXPECT_EQ(command.seconds, c.seconds);
    // Lines count from 1, not 0.
    EXPECT_EQ(command.line, 1);
  }
}

// For commands that carry a number. A count, as in "expect-played sfx/btn 2", arrives in value as
// 2 and leaves path empty.
struct ValueLine {
  const char* line;
  ScriptOp op;
  const char* path;
  double value;
  double tolerance;
  double seconds;
};

// A left-out number and a written 0 must stay apart: "wait-idle" gets kWaitIdleSeconds while
// "wait-idle 0" keeps 0, and a tolerance written as 0 is not replaced by kValueTolerance.
TEST(ScriptCommands, WaitIdleAndExpectValueTakeDefaultsForWhatTheyLeaveOut) {
  const ValueLine cases[] = {
      {"wait-idle", ScriptOp::waitIdle, "", 0, kValueTolerance, kWaitIdleSeconds},
      {"wait-idle 2.5", ScriptOp::waitIdle, "", 0, kValueTolerance, 2.5},
      {"wait-idle 0", ScriptOp::waitIdle, "", 0, kValueTolerance, 0},
      {"expect-value //hpBar 0.5", ScriptOp::expectValue, "//hpBar", 0.5, kValueTolerance, 0},
      {"expect-value //hpBar -3 0.25", ScriptOp::expectValue, "//hpBar", -3, 0.25, 0},
      {"expect-value \"//sound toggle\" 1 0", ScriptOp::expectValue, "//sound toggle", 1, 0, 0},
      {"slide //musicVolume 0.25", ScriptOp::slide, "//musicVolume", 0.25, kValueTolerance, 0},
      {"slide \"//a slider\" -2", ScriptOp::slide, "//a slider", -2, kValueTolerance, 0},
      {"expect-played sfx/btn 2", ScriptOp::expectPlayed, "", 2, kValueTolerance, 0},
  };
  for (const ValueLine& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript script = parseScript(c.line);
    ASSERT_TRUE(script.ok()) << script.error->text();
    const ScriptCommand& command = script.commands.at(0);
    EXPECT_EQ(command.op, c.op);
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(command.value, c.value);
    // Commands that take no tolerance, such as slide and wait-idle, still carry the default one.
    EXPECT_EQ(command.tolerance, c.tolerance);
    EXPECT_EQ(command.seconds, c.seconds);
  }
}

// A try holds its inner command behind the attempt pointer, as a full ScriptCommand with its own
// op, path, line and text. A key name stays as written, so AC_Back keeps its underscore at this
// stage.
TEST(ScriptCommands, KeyAndExpectPanelTakeANameAndTryTakesAWholeCommand) {
  const ParsedScript script = parseScript(
      "key D\n"
      "key AC_Back\n"
      "expect-panel gamePanel\n"
      "try tap \"//content/ok\"\n"
      "try try wait 1\n");
  ASSERT_TRUE(script.ok()) << script.error->text();
  ASSERT_EQ(script.commands.size(), 5u);
  EXPECT_EQ(script.commands[0].op, ScriptOp::key);
  EXPECT_EQ(script.commands[0].argument, "D");
  EXPECT_EQ(script.commands[1].argument, "AC_Back");
  EXPECT_EQ(script.commands[2].op, ScriptOp::expectPanel);
  EXPECT_EQ(script.commands[2].argument, "gamePanel");

  const ScriptCommand& attempt = script.commands[3];
  EXPECT_EQ(attempt.op, ScriptOp::attempt);
  ASSERT_NE(attempt.attempt, nullptr);
  EXPECT_EQ(attempt.attempt->op, ScriptOp::tap);
  EXPECT_EQ(attempt.attempt->path, "//content/ok");
  // The inner command reports the line of the whole try, here the fourth, while its text starts
  // after the word "try".
  EXPECT_EQ(attempt.attempt->line, 4);
  EXPECT_EQ(attempt.attempt->text, "tap \"//content/ok\"");

  // Two tries make two links, so the wait sits at attempt->attempt.
  const ScriptCommand& twice = script.commands[4];
  ASSERT_NE(twice.attempt, nullptr);
  ASSERT_NE(twice.attempt->attempt, nullptr);
  EXPECT_EQ(twice.attempt->attempt->op, ScriptOp::wait);
  EXPECT_EQ(twice.attempt->attempt->seconds, 1.0);
}

// Eight tries are the most that parse. Nine are refused by the last row of the bad lines further
// down, and the flood here must end in the same reason.
TEST(ScriptCommands, TriesNestUpToALimitAndALineOfThousandsIsRefused) {
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += "try ";
  const ParsedScript held = parseScript(eight + "wait 1\n");
  ASSERT_TRUE(held.ok()) << held.error->text();
  // Walks the chain without owning it: each command owns the next one, so held has to outlive this
  // pointer.
  const ScriptCommand* inner = &held.commands.at(0);
  for (int i = 0; i < 8; ++i) {
    // Checked before each step, so the walk stops at the first link that is not a try.
    ASSERT_EQ(inner->op, ScriptOp::attempt);
    inner = inner->attempt.get();
    ASSERT_NE(inner, nullptr);
  }
  EXPECT_EQ(inner->op, ScriptOp::wait);

  // A file of nothing but "try" once ran the reader out of stack.
  std::string flood;
  // Makes one line of 800,000 characters before the wait, far past the limit of 8.
  for (int i = 0; i < 200000; ++i) flood += "try ";
  const ParsedScript refused = parseScript(flood + "wait 1\n");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error->why.find("at most 8 tries in a row"), std::string::npos);
}

TEST(ScriptCommands, CommentsAndBlankLinesAreSkippedButCounted) {
  const ParsedScript script = parseScript(
      "# switch to the records\r\n"
      "\n"
      "   \t\n"
      "show rankPanel\r\n"
      "  # a comment after blanks\n"
      "wait 0.6\n"
      "expect //heading Records\n");
  ASSERT_TRUE(script.ok());
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].line, 4);
  // The carriage return of a Windows line ending is not part of the text.
  EXPECT_EQ(script.commands[0].text, "show rankPanel");
  EXPECT_EQ(script.commands[1].line, 6);
  EXPECT_EQ(script.commands[2].line, 7);
  // A script with nothing to do is valid: it gives no commands and no error.
  EXPECT_TRUE(parseScript("").commands.empty());
  EXPECT_TRUE(parseScript("# nothing but a comment").ok());
}

// mentions is a part of the reason, not all of it, so the wording around it can change without
// breaking the row.
struct BadLine {
  const char* line;
  const char* mentions;
};

// Command names are case-sensitive, as "Tap" shows. Number words such as nan and inf are refused
// like any other word, and so is a number with a unit, as in "1s".
TEST(ScriptCommands, ALineThatIsNotACommandNamesItsLineAndReason) {
  const BadLine cases[] = {
      {"press //ok", "unknown command \"press\""},
      {"Tap //ok", "unknown command \"Tap\""},
      {"tap", "tap needs a node path"},
      {"tap //ok //cancel", "takes one path"},
      {"tap \"//card1/Text (1)", "quote is left open"},
      {"expect-visible", "needs a node path"},
      {"expect //heading", "expect needs a text"},
      {"expect", "needs a node path and a text"},
      {"wait", "wait needs a number"},
      {"wait soon", "not \"soon\""},
      {"wait -1", "not \"-1\""},
      {"wait 1s", "not \"1s\""},
      {"wait nan", "not \"nan\""},
      {"wait inf", "not \"inf\""},
      {"wait 1 2", "one number"},
      {"shot", "needs a file name"},
      {"shot title.jpg", ".png"},
      {"shot a.png b.png", "one file name"},
      {"show", "needs a panel name"},
      {"show titlePanel gamePanel", "one panel name"},
      {"dump //a //b", "at most one path"},
      {"wait-idle soon", "not \"soon\""},
      {"wait-idle -1", "not \"-1\""},
      {"wait-idle 1 2", "at most one number"},
      {"key", "needs a key name"},
      {"key Hyperspace", "no key is named \"Hyperspace\""},
      {"key D E", "one key name"},
      {"expect-value", "needs a node path"},
      {"expect-value //hpBar", "needs a number after the path"},
      {"expect-value //hpBar half", "takes a number, not \"half\""},
      {"expect-value //hpBar nan", "takes a number"},
      {"expect-value //hpBar 1 -0.1", "tolerance is a number, 0 or more"},
      {"slide", "needs a node path and a value"},
      {"slide //music", "needs a value after the path"},
      {"slide //music loud", "not \"loud\""},
      {"slide //music 1 2", "a path and a value"},
      {"expect-played", "needs a clip name"},
      {"expect-played sfx/btn", "needs a count"},
      {"expect-played sfx/btn 1.5", "whole count"},
      {"expect-played sfx/btn -1", "whole count"},
      {"expect-value //hpBar 1 0.1 2", "a path, a number and a tolerance"},
      {"expect-panel", "needs a panel name"},
      {"expect-panel titlePanel gamePanel", "one panel name"},
      {"try", "try needs a command"},
      {"try press //ok", "try: unknown command \"press\""},
      {"try wait soon", "try: wait takes seconds"},
      {"scroll", "needs a node path and a distance"},
      {"scroll //listObj", "needs a node path and a distance"},
      {"scroll //listObj far", "not \"far\""},
      {"scroll //listObj nan", "not \"nan\""},
      {"scroll //listObj 10 20", "one path and one distance"},
      {"try try try try try try try try try wait 1", "at most 8 tries in a row"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript script = parseScript(std::string("# first\nshow titlePanel\n") + c.line);
    ASSERT_FALSE(script.ok());
    EXPECT_TRUE(script.commands.empty()) << "nothing of a bad script runs";
    EXPECT_EQ(script.error->line, 3);
    // The whole line as written, with any leading "try" words.
    EXPECT_EQ(script.error->command, c.line);
    EXPECT_NE(script.error->why.find(c.mentions), std::string::npos) << script.error->why;
    // rfind with position 0 can match only at the very start, so this is a check of the prefix.
    EXPECT_EQ(script.error->text().rfind("line 3: ", 0), 0u) << script.error->text();
  }
}

// The sign gives the direction, and 0 is accepted. A path may be a plain name, a // search or a
// quoted text with blanks.
TEST(ScriptCommands, ScrollReadsAPathAndADistanceEitherWay) {
  const ParsedScript script =
      parseScript("scroll //listObj 320\nscroll \"//list view\" -120.5\nscroll listObj 0\n");
  ASSERT_TRUE(script.ok()) << script.error->text();
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].op, ScriptOp::scroll);
  EXPECT_EQ(script.commands[0].path, "//listObj");
  // Exact comparison again: 320 and -120.5 are both held exactly in a float.
  EXPECT_EQ(script.commands[0].distance, 320.0f);
  EXPECT_EQ(script.commands[1].path, "//list view");
  EXPECT_EQ(script.commands[1].distance, -120.5f);
  EXPECT_EQ(script.commands[2].distance, 0.0f);
  EXPECT_EQ(opName(ScriptOp::scroll), "scroll");
}

}  // namespace
}  // namespace castaway
