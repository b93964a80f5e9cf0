/*
 * Checks the fixture command at two points: when its line is parsed and when it is run with no
 * main scene. A wrong name, a wrong number of arguments or a value out of range must be caught by
 * parseScript, before any line runs. What can be known only at run time, such as a missing main
 * scene, comes back from runFixture as a result that does not hold.
 */
#include "app/launch/script_fixtures.h"

#include <gtest/gtest.h>

#include <string>

#include "app/launch/script_command.h"
#include "rules/player_data.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

// Several rows sit on a limit of their range: die 0 and 4, and needs with both 100 and 0. Extra
// blanks between and after the words are ignored.
TEST(ScriptFixtures, AFixtureLineReadsItsNameAndArgument) {
  for (const char* line : {"fixture fatesand 60", "fixture fatesand 59.96", "fixture fatesand 0",
                           "fixture die 0", "fixture   die   4  ", "fixture ssr 99",
                           "fixture draw 5", "fixture needs 100 0 29", "fixture day 58"}) {
    SCOPED_TRACE(line);
    const ParsedScript script = parseScript(line);
    ASSERT_TRUE(script.ok()) << script.error->text();
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].op, ScriptOp::fixture);
  }
}

// The rows for die 5, draw 12 and day 0 lie one step outside their ranges. The last row shows that
// a try does not soften a bad argument: try forgives a command that fails when run, not a line
// that cannot be read.
TEST(ScriptFixtures, ALineThatIsNoFixtureStopsTheScriptBeforeItRuns) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"fixture", "a name and one argument"},
      {"fixture die", "a name and one argument"},
      {"fixture die 2 3", "a name and one argument"},
      {"fixture die 5", "0 to 4, not \"5\""},
      {"fixture die -1", "0 to 4"},
      {"fixture die two", "0 to 4"},
      {"fixture fatesand -1", "0 or more"},
      {"fixture fatesand nan", "0 or more"},
      {"fixture fatesand 1e50", "0 or more"},
      {"fixture gold 99", "no fixture is named \"gold\""},
      {"fixture ssr -1", "0 or more, not \"-1\""},
      {"fixture draw 12", "0 to 11"},
      {"fixture needs 100 100", "three numbers"},
      {"fixture needs 100 101 50", "each 0 to 100, not \"100 101 50\""},
      {"fixture day 0", "1 or more"},
      {"try fixture die 9", "0 to 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript script = parseScript(std::string("wait 1\n") + c.line);
    ASSERT_FALSE(script.ok());
    EXPECT_TRUE(script.commands.empty());
    EXPECT_EQ(script.error->line, 2);
    EXPECT_NE(script.error->why.find(c.why), std::string::npos) << script.error->why;
  }
}

TEST(ScriptFixtures, BeforeTheMainSceneNothingIsPutInPlace) {
  testing::FreshGame fresh;
  // Takes the text after the word "fixture", without going through the parser.
  const CommandResult result = runFixture("die 2");
  EXPECT_FALSE(result.held);
  EXPECT_NE(result.why.find("main scene"), std::string::npos) << result.why;
  // The refused fixture must not have marked the player dead.
  EXPECT_FALSE(PlayerData::instance().isDie);
}

}  // namespace
}  // namespace castaway
