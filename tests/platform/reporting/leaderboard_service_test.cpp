/*
 * Checks the score boards that LeaderboardService keeps in one JSON file, each with a best score
 * and a dated history. A report must change both memory and file or neither, which the tests show
 * by opening the file with a second service and by making writes fail. Loading tells two failures
 * apart: content that cannot be used is moved aside and the service starts empty, while a file the
 * device refuses to read stays in place and holds reports back until it can be read.
 */
#include "platform/reporting/leaderboard_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/save/save_file_io.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

// Binary on both sides, so contents compare byte for byte. A missing file reads as empty, which is
// why the tests ask separately whether a file exists.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class LeaderboardTest : public ::testing::Test {
 protected:
  std::string file() const { return dir.file("leaderboards.json"); }
  // Sets the clock that dates the next report: at(5, 9) gives "2026-03-05T09:00:00".
  void at(int day, int hour) {
    fresh.clock().setLocal(LocalDateTime::fromCivil(2026, 3, day, hour));
  }

  testing::LogCapture logs;
  testing::FreshGame fresh;
  testing::TempDir dir;
};

TEST_F(LeaderboardTest, KeepsTheBestScoreAndEveryDatedReport) {
  LeaderboardService service(file());
  // An unknown board has no best score, which is different from a best of 0.
  EXPECT_EQ(service.bestScore("castaway_records"), std::nullopt);
  at(5, 9);
  EXPECT_TRUE(service.reportScore("castaway_records", "record_survive", 30));
  at(6, 10);
  // Too large for 32 bits, so a narrower type anywhere on the way would show.
  EXPECT_TRUE(service.reportScore("castaway_records", "record_trade", 5'000'000'000));
  at(7, 11);
  // Lower than the best: it joins the history and leaves the best alone.
  EXPECT_TRUE(service.reportScore("castaway_records", "record_min_days", -4));
  EXPECT_TRUE(service.reportScore("other_board", "record_survive", -7));

  EXPECT_EQ(service.bestScore("castaway_records"), 5'000'000'000);
  EXPECT_EQ(service.bestScore("other_board"), -7);  // a first report is the best, however low
  const LeaderboardBoard* board = service.board("castaway_records");
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->history.size(), 3u);
  EXPECT_EQ(board->history[0].date, "2026-03-05T09:00:00");
  EXPECT_EQ(board->history[0].record, "record_survive");
  EXPECT_EQ(board->history[0].score, 30);
  EXPECT_EQ(board->history[2].date, "2026-03-07T11:00:00");
  EXPECT_EQ(board->history[2].score, -4);
  // No temporary file may be left beside the real one after the reports.
  EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
}

TEST_F(LeaderboardTest, BoardsSurviveARestart) {
  {
    LeaderboardService service(file());
    ASSERT_TRUE(service.reportScore("castaway_records", "record_survive", 12));
    ASSERT_TRUE(service.reportScore("castaway_records", "record_survive", 40));
  }
  fresh.restart();
  // The first service is gone by now, so the scores can only come from the file.
  LeaderboardService again(file());
  EXPECT_TRUE(again.loadError().empty());
  EXPECT_EQ(again.bestScore("castaway_records"), 40);
  ASSERT_NE(again.board("castaway_records"), nullptr);
  EXPECT_EQ(again.board("castaway_records")->history.size(), 2u);
  ASSERT_TRUE(again.reportScore("castaway_records", "record_survive", 41));
  EXPECT_EQ(again.board("castaway_records")->history.size(), 3u);

  const nlohmann::json doc = nlohmann::json::parse(readText(file()));
  EXPECT_EQ(doc["boards"]["castaway_records"]["best"], 41);
  EXPECT_EQ(doc["boards"]["castaway_records"]["history"][2]["record"], "record_survive");
}

TEST_F(LeaderboardTest, HistoryKeepsTheNewestReports) {
  LeaderboardService service(file(), 3);
  // With room for three, the fourth report pushes out the oldest, the 50, and leaves 10, 20 and
  // 30.
  for (int score : {50, 10, 20, 30}) ASSERT_TRUE(service.reportScore("b", "r", score));
  const LeaderboardBoard* board = service.board("b");
  ASSERT_EQ(board->history.size(), 3u);
  EXPECT_EQ(board->history.front().score, 10);
  EXPECT_EQ(board->best, 50);  // the best outlives the report that set it
}

// Files that cannot be used: each is kept aside and the service starts empty.
struct DamagedCase {
  const char* name;
  // The whole content of the file, written as it stands before the service opens it.
  std::string text;
};

class DamagedLeaderboardTest : public LeaderboardTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLeaderboardTest, IsKeptAsideAndTheServiceStartsEmpty) {
  const DamagedCase& c = GetParam();
  writeText(file(), c.text);
  // The file is read on construction, so the checks below need no further call.
  LeaderboardService service(file());
  EXPECT_EQ(service.board("castaway_records"), nullptr);
  EXPECT_FALSE(service.loadError().empty());
  // The bytes are kept unchanged under the new name, and the old name is free for a new file.
  EXPECT_EQ(readText(file() + ".damaged"), c.text);
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(logs.warnings().size(), 1u);

  ASSERT_TRUE(service.reportScore("castaway_records", "record_survive", 3));
  // A second service reads the file again, which shows that the new score reached the disk.
  EXPECT_EQ(LeaderboardService(file()).bestScore("castaway_records"), 3);

  // Another damaged file later does not replace the first one kept.
  writeText(file(), c.text);
  // The name ".damaged" is taken by now, so this copy gets the next number.
  LeaderboardService later(file());
  EXPECT_EQ(readText(file() + ".damaged-2"), c.text);
  EXPECT_EQ(readText(file() + ".damaged"), c.text);
}

// The cases run from text that is not JSON to JSON of the wrong shape, and one bad value is enough
// to set the whole file aside. BestTooLarge holds 2^64 - 1, which fits an unsigned 64-bit integer
// but not a signed one, and ScoreAsFloat holds a number that is not whole.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLeaderboardTest,
    ::testing::Values(
        DamagedCase{"Truncated", R"({"boards": {"castaway_records": {"best": 4)"},
        DamagedCase{"Empty", ""}, DamagedCase{"NotAnObject", "[1, 2, 3]"},
        DamagedCase{"NoBoards", R"({"scores": {}})"},
        DamagedCase{"BestNotANumber", R"({"boards": {"b": {"best": "high", "history": []}}})"},
        DamagedCase{"BestTooLarge",
                    R"({"boards": {"b": {"best": 18446744073709551615, "history": []}}})"},
        DamagedCase{
            "ScoreAsFloat",
            R"({"boards": {"b": {"best": 1, "history": [{"date": "d", "record": "r", "score": 1.5}]}}})"},
        DamagedCase{"ReportWithoutRecord",
                    R"({"boards": {"b": {"best": 1, "history": [{"date": "d", "score": 1}]}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The device refusing the read (too many open files, an I/O error) says
// nothing of the bytes: the file stays, is not reported as damaged, and no
// report writes over it until it reads again.
TEST_F(LeaderboardTest, AFileTheDeviceRefusesStaysAndReportsWaitForIt) {
  {
    LeaderboardService first(file());
    ASSERT_TRUE(first.reportScore("castaway_records", "record_survive", 40));
  }
  const std::string before = readText(file());
  // The count is generous because the refusal has to last through both the construction and the
  // report after it.
  savefile::failNextSteps(EMFILE, 1000);
  LeaderboardService service(file());
  const LeaderboardAnswer refused = service.reportScore("castaway_records", "record_trade", 7);
  // Switched off again here, so that the later report can read the file.
  savefile::failNextSteps(0, 0);
  EXPECT_TRUE(service.unread());
  EXPECT_NE(service.loadError().find("Too many open files"), std::string::npos)
      << service.loadError();
  EXPECT_EQ(service.loadError().find("damaged"), std::string::npos);
  EXPECT_FALSE(refused);
  EXPECT_EQ(readText(file()), before);
  EXPECT_FALSE(std::filesystem::exists(file() + ".damaged"));

  // Once it reads, the old boards are there and the report adds to them.
  ASSERT_TRUE(service.reportScore("castaway_records", "record_trade", 7));
  EXPECT_FALSE(service.unread());
  // The history holds the old 40 and the new 7, so the boards were read before the report was
  // added.
  EXPECT_EQ(LeaderboardService(file()).board("castaway_records")->history.size(), 2u);
  EXPECT_EQ(LeaderboardService(file()).bestScore("castaway_records"), 40);
}

TEST_F(LeaderboardTest, RefusalsChangeNothing) {
  LeaderboardService service(file());
  const LeaderboardAnswer noBoard = service.reportScore("", "record_survive", 5);
  EXPECT_FALSE(noBoard);
  EXPECT_FALSE(noBoard.why.empty());
  EXPECT_FALSE(std::filesystem::exists(file()));

  // A data folder that cannot be made: the write fails and the report is undone.
  writeText(dir.file("blocked"), "a file where a folder should be");
  // The path leads through a plain file, so no folder can be made there.
  LeaderboardService blocked(dir.file("blocked") + "/leaderboards.json");
  EXPECT_FALSE(blocked.reportScore("castaway_records", "record_survive", 5));
  EXPECT_EQ(blocked.board("castaway_records"), nullptr);

  // An existing board keeps its state after a failed write too.
  ASSERT_TRUE(service.reportScore("castaway_records", "record_survive", 5));
  std::filesystem::remove(file());
  // A directory now has the file's name, and a file cannot be renamed or written over it.
  std::filesystem::create_directory(file());  // the file can no longer be replaced
  EXPECT_FALSE(service.reportScore("castaway_records", "record_survive", 9));
  // The refused 9 would have been the new best, so 5 and a single report show that the change in
  // memory was undone.
  EXPECT_EQ(service.bestScore("castaway_records"), 5);
  EXPECT_EQ(service.board("castaway_records")->history.size(), 1u);
}

TEST_F(LeaderboardTest, NamesThatAreNotUtf8StillMakeAFileThatReadsBack) {
  LeaderboardService service(file());
  // FF and FE never occur in UTF-8, and nlohmann's dump() throws on such bytes by default. The
  // test asks that the file reads back with its score and says nothing of how the name is stored.
  EXPECT_TRUE(service.reportScore("castaway_records", "record\xff\xfe", 7));
  LeaderboardService again(file());
  EXPECT_TRUE(again.loadError().empty());
  EXPECT_EQ(again.bestScore("castaway_records"), 7);
}

}  // namespace
}  // namespace castaway
