#include "platform/reporting/analytics_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

// The ordered type keeps members as they stand in the file, so whole lines can be compared through
// dump(). A line that does not parse becomes a discarded value instead of an exception, which the
// tests check for.
std::vector<nlohmann::ordered_json> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
  }
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  std::string file() const { return dir.file("data/analytics.jsonl"); }

  // Members are built in this order and destroyed in reverse, so the capture is in place before
  // the game is made and outlives it.
  testing::LogCapture logs;
  testing::FreshGame fresh;
  testing::TempDir dir;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsOneJsonLineEach) {
  AnalyticsSink sink(file());  // its folder is made on the first event
  fresh.clock().setLocal(LocalDateTime::fromCivil(2026, 3, 5, 8, 7, 6));
  EXPECT_TRUE(sink.event("player"));
  fresh.clock().setLocal(LocalDateTime::fromCivil(2026, 12, 31, 23, 59, 59));
  EXPECT_TRUE(sink.event("GameWin", {{"days", 80}, {"ssr", 100}, {"money", -5'000'000'000}}));
  // A name given twice keeps its last value, so the line holds only 4.
  const AnalyticsValue values[] = {{"dead", 3}, {"dead", 4}};
  EXPECT_TRUE(sink.event("playerNew", values));

  // A second sink on the same file appends after the first one's lines.
  AnalyticsSink again(file());
  EXPECT_TRUE(again.event("player"));

  const auto lines = readLines(file());
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& line : lines) ASSERT_FALSE(line.is_discarded());
  EXPECT_EQ(lines[0].dump(), R"({"time":"2026-03-05T08:07:06","event":"player","values":{}})");
  EXPECT_EQ(
      lines[1].dump(),
      R"({"time":"2026-12-31T23:59:59","event":"GameWin","values":{"days":80,"ssr":100,"money":-5000000000}})");
  EXPECT_EQ(lines[2]["values"].dump(), R"({"dead":4})");
  EXPECT_EQ(lines[3]["event"], "player");
  EXPECT_TRUE(logs.warnings().empty());
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedAndAnsweredFalse) {
  // A plain file takes the folder's name, so the folder cannot be made.
  std::ofstream(dir.file("data")) << "a file where the folder should be";
  AnalyticsSink sink(file());
  EXPECT_FALSE(sink.event("player", {{"days", 1}}));
  EXPECT_EQ(logs.countHolding("Analytics: event \"player\" not recorded"), 1);
}

// Nothing but a regular file of its own is appended to: a named pipe in
// its place (whether or not anything reads it) never stalls an event, and
// a link is not followed out of the data directory.
TEST_F(AnalyticsTest, OnlyItsOwnRegularFileIsAppendedTo) {
  std::filesystem::create_directories(dir.file("data"));
  {
    testing::NamedPipe pipe(file());
    ASSERT_TRUE(pipe.made());
    AnalyticsSink sink(file());
    EXPECT_FALSE(sink.event("player"));
    EXPECT_EQ(logs.countHolding("named pipe"), 1);
    EXPECT_FALSE(pipe.waitedOn());
  }
  std::filesystem::remove(file());
  std::ofstream(dir.file("outside.txt")) << "kept\n";
  std::filesystem::create_symlink(dir.file("outside.txt"), file());
  AnalyticsSink sink(file());
  EXPECT_FALSE(sink.event("player"));
  std::ifstream outside(dir.file("outside.txt"));
  std::string text;
  std::getline(outside, text);
  EXPECT_EQ(text, "kept");
}

TEST_F(AnalyticsTest, OddNamesNeverBreakTheFile) {
  AnalyticsSink sink(file());
  EXPECT_FALSE(sink.event(""));  // refused: an event needs a name
  // The byte FF is not valid UTF-8, and a raw line break in a name would split the event over two
  // lines.
  EXPECT_TRUE(sink.event("bad\xff", {{"quote\"and\nnewline", 1}}));
  const auto lines = readLines(file());
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_FALSE(lines[0].is_discarded());
  EXPECT_EQ(lines[0]["values"]["quote\"and\nnewline"], 1);
}

}  // namespace
}  // namespace castaway
