/*
 * Runs the simulator's command line in-process through simMain and checks exit codes, the text on
 * each output stream and the charts written to disk. Each call goes through runTool, which hands
 * the tool two temporary files in place of the standard streams and returns their contents with
 * the exit code. Reports made with different job counts are compared after removing what depends
 * on timing or on the job count itself.
 */
#include "app/sim/lib/sim_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace castaway::sim {
namespace {

// The tool's exit code and what it printed on each stream.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// The tool leaves the position at the end of what it wrote, so the rewind comes first; C also
// requires a repositioning between writing and reading the same stream. Text longer than the
// buffer arrives in pieces: 5000 bytes come as 4096, then 904, and the next read of 0 ends the
// loop.
std::string readAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
  return text;
}

Outcome runTool(std::vector<std::string_view> args, bool errIsTerminal = false) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome o;
  o.code = simMain(args, out, err, errIsTerminal, "castaway-sim 9.9 (commit test)");
  // Both files are read before they are closed, since closing a tmpfile deletes it.
  o.out = readAll(out);
  o.err = readAll(err);
  std::fclose(out);
  std::fclose(err);
  return o;
}

TEST(SimMain, BadCommandLinesExitWithCode2) {
  // In order: no command, an unknown command, a value that is not a number, two unknown names, and
  // an option missing its value.
  for (const auto& args :
       std::vector<std::vector<std::string_view>>{{},
                                                  {"run"},
                                                  {"runs", "--jobs", "x"},
                                                  {"draws", "--talents", "nobody"},
                                                  {"career", "--buy", "everything"},
                                                  {"career", "--careers"}}) {
    const Outcome o = runTool(args);
    EXPECT_EQ(o.code, 2);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_TRUE(o.out.empty());
    EXPECT_EQ(o.err.rfind("castaway-sim: ", 0), 0u) << o.err;
  }
}

TEST(SimMain, HelpAndVersionGoToStandardOutput) {
  const Outcome help = runTool({"--help"});
  EXPECT_EQ(help.code, 0);
  // "Usage: " first, as man page generators and readers expect.
  EXPECT_EQ(help.out.rfind("Usage: castaway-sim ", 0), 0u) << help.out;
  EXPECT_TRUE(help.err.empty());
  const Outcome version = runTool({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "castaway-sim 9.9 (commit test)\n");
  EXPECT_TRUE(version.err.empty());
}

TEST(SimMain, DrawsJsonIsOneObject) {
  const Outcome o = runTool({"draws", "--draws", "5000", "--seed", "4", "--json"});
  ASSERT_EQ(o.code, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["draws"], 5000);
  EXPECT_EQ(j["seed"], 4);
  ASSERT_EQ(j["cards"].size(), 12u);
  EXPECT_EQ(j["cards"][11]["name"], "tranquilizer");
}

TEST(SimMain, RunsJsonIsTheSameForOneJobAndEight) {
  const auto report = [](std::string_view jobs) {
    const Outcome o = runTool(
        {"runs", "--mode", "hard", "--runs", "200", "--seed", "9", "--json", "--jobs", jobs});
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns
    // one.
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(o.err.empty());  // no progress line with --json
    nlohmann::json j = nlohmann::json::parse(o.out);
    // These depend on the clock or on the job count, so they may differ between two equal reports.
    for (const char* key : {"runsPerSecond", "daysPerSecond", "jobs", "seconds"}) j.erase(key);
    return j;
  };
  const nlohmann::json one = report("1");
  EXPECT_EQ(one, report("8"));
  EXPECT_EQ(one["runs"], 200);
  EXPECT_EQ(one["mode"], "hard");
}

TEST(SimMain, CareerReportAndChartAreTheSameForOneJobAndFour) {
  const std::string path = ::testing::TempDir() + "castaway_sim_career.svg";
  const auto report = [&](std::string_view jobs, std::string& svg) {
    const Outcome o = runTool({"career", "--careers", "8", "--max-runs", "30", "--seed", "2",
                               "--svg", path, "--jobs", jobs});
    EXPECT_EQ(o.code, 0) << o.err;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    svg = text.str();
    // Both calls use the same path; removing the chart keeps the second call from reading the
    // first one's.
    std::remove(path.c_str());
    // All but the throughput line.
    return o.out.substr(0, o.out.find("  throughput"));
  };
  std::string svgOne, svgFour;
  const std::string one = report("1", svgOne);
  EXPECT_EQ(one, report("4", svgFour));
  EXPECT_EQ(one.rfind("castaway-sim career: 8 careers", 0), 0u) << one;
  EXPECT_NE(one.find("runs           median"), std::string::npos) << one;
  // Also rules out two missing charts passing as equal empty strings.
  EXPECT_EQ(svgOne.rfind("<svg", 0), 0u);
  EXPECT_EQ(svgOne, svgFour);
}

TEST(SimMain, ChartIsWrittenBesideTheReport) {
  const std::string path = ::testing::TempDir() + "castaway_sim_chart.svg";
  // Clears any chart left by an earlier run, so the one read below comes from this call.
  std::remove(path.c_str());
  const Outcome o = runTool({"runs", "--runs", "50", "--jobs", "2", "--svg", path});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("chart"), std::string::npos);
  std::ifstream file(path);
  std::stringstream svg;
  svg << file.rdbuf();
  EXPECT_EQ(svg.str().rfind("<svg", 0), 0u);
  std::remove(path.c_str());
}

TEST(SimMain, UnwritableChartFailsBeforeTheRuns) {
  const Outcome o = runTool({"runs", "--runs", "10", "--svg", "/no/such/folder/chart.svg"});
  // Code 1 sets this failure apart from the 2 of a bad command line.
  EXPECT_EQ(o.code, 1);
  EXPECT_TRUE(o.out.empty());
  EXPECT_NE(o.err.find("cannot write the chart"), std::string::npos);
}

TEST(SimMain, LeavesTheLogLevelAsItFoundIt) {
  const log::Level before = log::level();
  runTool({"draws", "--draws", "10"});
  EXPECT_EQ(log::level(), before);
}

}  // namespace
}  // namespace castaway::sim
