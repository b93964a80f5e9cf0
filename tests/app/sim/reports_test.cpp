/*
 * Feeds hand-made reports to the JSON, text and SVG writers and checks what they print, without
 * playing a game. The batch tests share sampleReport, whose three runs are few enough to work out
 * every figure by hand. The draws report and the progress line get their own small inputs, and an
 * empty batch checks that the chart copes with no runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/sim/lib/draws_report.h"
#include "app/sim/lib/progress_line.h"
#include "app/sim/lib/runs_report.h"
#include "app/sim/lib/survival_chart.h"

namespace castaway::sim {
namespace {

// Two deaths of cause 1 on days 12 and 20 and one victory on day 40, played in two seconds. The
// expected numbers in the tests below follow from these values, so a change here means working
// them out again.
RunsReport sampleReport(SimMode mode) {
  RunsReport r;
  r.mode = mode;
  r.strategy = "cautious";
  r.seed = 5;
  r.maxDays = 1000;
  r.seconds = 2.0;
  RunResult death;
  death.end = RunEnd::death;
  death.cause = 1;
  death.day = 12;
  death.daysPlayed = 11;
  death.draws = 90;
  death.fatesand = 2.1f;
  r.tally.add(death);
  // The same object is tallied a second time, so its 90 draws and 2.1 fatesand count twice: 180
  // and 4.2 over three runs give the means 60 and 1.4.
  death.day = 20;
  death.daysPlayed = 19;
  r.tally.add(death);
  RunResult win;
  win.end = RunEnd::victory;
  win.day = 40;
  win.daysPlayed = 40;
  r.tally.add(win);
  return r;
}

TEST(RunsReportJson, EveryKeyInEveryMode) {
  for (const SimMode mode :
       {SimMode::normal, SimMode::hard, SimMode::trade, SimMode::survive, SimMode::combo100}) {
    const nlohmann::ordered_json j = runsReportJson(sampleReport(mode));
    for (const char* key : {"mode", "strategy", "runs", "seed", "victories", "days", "deaths",
                            "ssrPerRun", "fatesandPerRun", "drawsPerRun", "finalMoney", "ssrHeld",
                            "runsPerSecond", "daysPerSecond"}) {
      EXPECT_TRUE(j.contains(key)) << key << " in " << modeName(mode);
    }
    EXPECT_EQ(j["mode"], modeName(mode));
  }
}

TEST(RunsReportJson, NumbersOfASmallBatch) {
  const nlohmann::ordered_json j = runsReportJson(sampleReport(SimMode::hard));
  EXPECT_EQ(j["runs"], 3);
  EXPECT_EQ(j["victories"], 1);
  // (12 + 20 + 40) / 3.
  EXPECT_DOUBLE_EQ(j["days"]["mean"].get<double>(), 24.0);
  EXPECT_DOUBLE_EQ(j["days"]["median"].get<double>(), 20.0);
  // The rank is 0.1 · 2 = 0.2, so the value lies a fifth of the way from 12 to 20: 12 + 1.6.
  EXPECT_DOUBLE_EQ(j["days"]["p10"].get<double>(), 13.6);
  EXPECT_DOUBLE_EQ(j["drawsPerRun"].get<double>(), 60.0);
  EXPECT_DOUBLE_EQ(j["fatesandPerRun"].get<double>(), 1.4);
  EXPECT_DOUBLE_EQ(j["runsPerSecond"].get<double>(), 2.0);  // 3 runs in 2 s, rounded
  // Uses daysPlayed, not the end day: 11 + 19 + 40 = 70 days in 2 s.
  EXPECT_DOUBLE_EQ(j["daysPerSecond"].get<double>(), 35.0);
  const auto& deaths = j["deaths"];
  ASSERT_EQ(deaths.size(), 5u);
  for (int cause = 0; cause < 5; ++cause) EXPECT_EQ(deaths[cause]["cause"], cause);
  EXPECT_EQ(deaths[1]["count"], 2);
  EXPECT_EQ(deaths[1]["minDay"], 12);
  EXPECT_EQ(deaths[1]["maxDay"], 20);
  EXPECT_EQ(deaths[0]["count"], 0);
  // A cause that killed nobody has no first or last day, and the report says null rather than a
  // day 0 that could be taken for real.
  EXPECT_TRUE(deaths[0]["minDay"].is_null());
  EXPECT_TRUE(deaths[4]["maxDay"].is_null());
}

TEST(RunsReportText, NamesTheCauses) {
  const std::string text = runsReportText(sampleReport(SimMode::normal));
  EXPECT_NE(text.find("1 starved"), std::string::npos);
  EXPECT_NE(text.find("days 12 to 20"), std::string::npos);
  EXPECT_NE(text.find("victories        1"), std::string::npos);
}

TEST(SurvivalChart, OneSvgWithACurveAndFiveBars) {
  const std::string svg = survivalChartSvg(sampleReport(SimMode::normal));
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the tag.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  // Counts only rectangles whose first attribute is x; one written in another way would not be
  // taken for a bar.
  std::size_t bars = 0;
  for (std::size_t at = svg.find("<rect x="); at != std::string::npos;
       at = svg.find("<rect x=", at + 1)) {
    ++bars;
  }
  EXPECT_EQ(bars, 5u);
  // Two of three castaways died by day 20: the curve ends at a third.
  EXPECT_NE(svg.find("castaways alive by day"), std::string::npos);
}

TEST(SurvivalChart, EmptyBatchStillDraws) {
  // With no runs, a mean or a share divides by zero unless the chart guards it, and the result
  // would show up in the SVG as nan or inf.
  RunsReport r;
  const std::string svg = survivalChartSvg(r);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(DrawsReportJson, TwelveCardsInIdOrder) {
  DrawsReport r;
  r.draws = 200;
  r.seed = 1;
  for (int id = 0; id < kCardCount; ++id) {
    // Card 0 takes all 200 draws, so its observed share is 100%. The expected 100 / 12 = 8.333…
    // checks the rounding to two decimals.
    r.cards[static_cast<std::size_t>(id)] = CardOdds{id, "", 100.0 / 12, id == 0 ? 200 : 0};
  }
  const nlohmann::ordered_json j = drawsReportJson(r);
  EXPECT_EQ(j["draws"], 200);
  ASSERT_EQ(j["cards"].size(), 12u);
  EXPECT_EQ(j["cards"][0]["name"], "C");
  EXPECT_EQ(j["cards"][5]["name"], "SSR");
  EXPECT_DOUBLE_EQ(j["cards"][0]["observed"].get<double>(), 100.0);
  EXPECT_DOUBLE_EQ(j["cards"][3]["expected"].get<double>(), 8.33);
  for (int id = 0; id < kCardCount; ++id) EXPECT_EQ(j["cards"][id]["id"], id);
}

TEST(ProgressLine, SaysDoneRateAndTimeLeft) {
  // 1200 runs in 0.5 s is 2400 a second, and the 8800 left take 3.67 s. With no time elapsed there
  // is no rate to divide by, so the next line expects the counts alone.
  EXPECT_EQ(progressLine(1200, 10000, 0.5), "runs 1200/10000, 2400 runs/s, 3.7 s left");
  EXPECT_EQ(progressLine(0, 10, 0.0), "runs 0/10");
  EXPECT_EQ(progressLine(10, 10, 1.0), "runs 10/10, 10 runs/s, 0.0 s left");
}

}  // namespace
}  // namespace castaway::sim
