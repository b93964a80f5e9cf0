/*
 * Draws a career report as one SVG text with two plots over the same range of runs: mean fatesand
 * on the left, mean gear levels and the share of careers won on the right. careerChartSvg first
 * settles the last run and the scales, then writes grid and axes, gathers the curves as lists of
 * points in one pass, and adds them after the grid, since later SVG elements paint over earlier
 * ones.
 */
#include "app/sim/lib/career_chart.h"

#include <algorithm>
#include <cstdio>

#include "app/sim/lib/chart_ticks.h"

namespace castaway::sim {

namespace {

constexpr double kWidth = 960;
constexpr double kHeight = 440;
constexpr double kTop = 60, kPlotHeight = 300;
constexpr double kLeftA = 70, kWidthA = 360;   // fatesand
constexpr double kLeftB = 540, kWidthB = 360;  // gear and victories

constexpr const char* kTrackLabels[kGearTracks] = {"ssr",   "food", "water",
                                                   "medic", "earn", "daily"};
constexpr const char* kTrackColours[kGearTracks] = {"#d35400", "#27ae60", "#2980b9",
                                                    "#c0392b", "#f1c40f", "#8e44ad"};
// The top of the gear axis; yOf draws a higher level on the top line.
constexpr double kTopLevel = 15;

std::string num(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", x);
  return buffer;
}

std::string text(double x, double y, const std::string& body, const char* anchor = "start",
                 int size = 12, const char* fill = "black") {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + std::to_string(size) +
         "\" text-anchor=\"" + anchor + "\" fill=\"" + fill + "\">" + body + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* stroke) {
  return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
         num(y2) + "\" stroke=\"" + stroke + "\"/>\n";
}

std::string polyline(const std::string& points, const char* stroke, const char* dash = nullptr) {
  std::string s = "<polyline fill=\"none\" stroke=\"" + std::string(stroke) +
                  "\" stroke-width=\"2\" points=\"" + points + "\"";
  if (dash != nullptr) s += " stroke-dasharray=\"" + std::string(dash) + "\"";
  return s + "/>\n";
}

// A round step for axis ticks, at most 8 of them.
double tickStep(double span) {
  return roundTickStep<double>(span, 8);
}

// lastRun must be at least 1, as it divides here; careerChartSvg starts it at 1.
std::string axes(double left, double width, int lastRun) {
  std::string s;
  s += line(left, kTop, left, kTop + kPlotHeight, "black");
  s += line(left, kTop + kPlotHeight, left + width, kTop + kPlotHeight, "black");
  const double step = tickStep(lastRun);
  for (double run = 0; run <= lastRun; run += step) {
    // With left 70, width 360 and lastRun 200, run 50 lies at 160.
    const double x = left + width * run / lastRun;
    s += line(x, kTop + kPlotHeight, x, kTop + kPlotHeight + 4, "black");
    // num writes one decimal, so cutting two characters turns "50.0" into "50".
    s += text(x, kTop + kPlotHeight + 18, num(run).substr(0, num(run).size() - 2), "middle");
  }
  s += text(left + width / 2, kTop + kPlotHeight + 36, "run of the career", "middle");
  return s;
}

}  // namespace

std::string careerChartSvg(const CareerReport& report) {
  const CareerTally& t = report.tally;
  // The last run a tenth of the careers reach (at least one run).
  const std::int64_t enough = std::max<std::int64_t>(1, (t.careers + 9) / 10);
  // The division above rounds up: of 95 careers 10 must reach a run, and of none still one. Index
  // k holds run k + 1, and the loop keeps the last run that qualifies.
  int lastRun = 1;
  for (std::size_t k = 0; k < t.atRun.size(); ++k) {
    if (t.atRun[k] >= enough) lastRun = static_cast<int>(k) + 1;
  }
  // Thins long curves: 1200 runs give a stride of 2 and 600 points, while fewer than 1000 runs are
  // all drawn.
  const int stride = std::max(1, lastRun / 500);
  // The mean is over the careers that reached the run, not over all of them; a run nobody reached
  // gives 0.
  const auto mean = [&](std::int64_t total, std::size_t k) {
    return t.atRun[k] > 0 ? static_cast<double>(total) / static_cast<double>(t.atRun[k]) : 0.0;
  };
  const auto xA = [&](double run) { return kLeftA + kWidthA * run / lastRun; };
  const auto xB = [&](double run) { return kLeftB + kWidthB * run / lastRun; };
  // SVG's y grows downwards, so 0 lies at 360 and the top value at 60: level 5 of 15 is drawn at
  // 260. Values outside the scale are held at its edges.
  const auto yOf = [&](double value, double top) {
    return kTop + kPlotHeight * (1.0 - std::clamp(value / top, 0.0, 1.0));
  };

  // Starting at 1 keeps the scale above zero when every balance is 0.
  double most = 1;
  for (int k = 0; k < lastRun && static_cast<std::size_t>(k) < t.atRun.size(); ++k) {
    most = std::max(
        most, mean(t.balanceAtRunMilli[static_cast<std::size_t>(k)], static_cast<std::size_t>(k)) /
                  1000.0);
  }
  const double balanceStep = tickStep(most);
  // The first multiple of the step above the largest mean: with a step of 50, both 120 and exactly
  // 100 give a top of 150, so the curve stays below the edge.
  const double balanceTop = balanceStep * static_cast<int>(most / balanceStep + 1);

  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" +
         num(kHeight) + "\" viewBox=\"0 0 " + num(kWidth) + " " + num(kHeight) +
         "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += text(kWidth / 2, 24,
              "Castaway, " + std::to_string(t.careers) + " careers (" +
                  modeList(report.options.modes) + "), strategy " + report.options.strategy +
                  ", buys " + std::string(gearPolicyName(report.options.gearPolicy)) + ", seed " +
                  std::to_string(report.options.seed),
              "middle", 15);

  // Fatesand.
  svg += text(kLeftA + kWidthA / 2, kTop - 12, "fatesand after each run (mean)", "middle", 13);
  for (double v = 0; v <= balanceTop; v += balanceStep) {
    svg += line(kLeftA, yOf(v, balanceTop), kLeftA + kWidthA, yOf(v, balanceTop), "#e0e0e0");
    svg += text(kLeftA - 6, yOf(v, balanceTop) + 4, num(v).substr(0, num(v).size() - 2), "end");
  }
  svg += axes(kLeftA, kWidthA, lastRun);

  // Gear levels and victories.
  svg += text(kLeftB + kWidthB / 2, kTop - 12, "gear levels (mean) and careers won", "middle", 13);
  for (int level = 0; level <= 15; level += 5) {
    svg += line(kLeftB, yOf(level, kTopLevel), kLeftB + kWidthB, yOf(level, kTopLevel), "#e0e0e0");
    svg += text(kLeftB - 6, yOf(level, kTopLevel) + 4, std::to_string(level), "end");
  }
  // The right-hand scale belongs to the won curve, which is plotted as a share of 1 and not in
  // levels.
  for (int i = 0; i <= 4; ++i) {
    svg += text(kLeftB + kWidthB + 6, yOf(i / 4.0, 1.0) + 4, std::to_string(i * 25) + "%", "start",
                12, "#555555");
  }
  svg += axes(kLeftB, kWidthB, lastRun);

  // Each curve starts at run 0, before any play: no fatesand, the gear levels set in the options,
  // and no careers won.
  std::string balance = num(xA(0)) + "," + num(yOf(0, balanceTop));
  std::array<std::string, kGearTracks> gear;
  for (std::size_t i = 0; i < kGearTracks; ++i) {
    gear[i] = num(xB(0)) + "," + num(yOf(gearArray(report.options.gear)[i], kTopLevel));
  }
  std::string won = num(xB(0)) + "," + num(yOf(0, 1.0));
  for (int run = 1; run <= lastRun; ++run) {
    const auto k = static_cast<std::size_t>(run - 1);
    // The last run is drawn even when the stride would skip it, so the curves reach the right
    // edge: 1501 runs have a stride of 3, which alone would stop at 1500.
    if (k >= t.atRun.size() || (run % stride != 0 && run != lastRun)) continue;
    balance +=
        " " + num(xA(run)) + "," + num(yOf(mean(t.balanceAtRunMilli[k], k) / 1000.0, balanceTop));
    for (std::size_t i = 0; i < kGearTracks; ++i) {
      gear[i] += " " + num(xB(run)) + "," + num(yOf(mean(t.gearAtRun[k][i], k), kTopLevel));
    }
    // Divided by all careers, unlike the means, so careers that ended early without a win still
    // count.
    const double share = t.careers > 0 ? static_cast<double>(t.runsToWin.atOrBelow(run)) /
                                             static_cast<double>(t.careers)
                                       : 0.0;
    won += " " + num(xB(run)) + "," + num(yOf(share, 1.0));
  }
  svg += polyline(balance, "#16a085");
  for (std::size_t i = 0; i < kGearTracks; ++i) svg += polyline(gear[i], kTrackColours[i]);
  svg += polyline(won, "#555555", "6 4");

  // The legend under the gear plot.
  const double legendY = kHeight - 22;
  // The entries stand 58 apart from 500 on, which leaves x at 848 for the won entry after the
  // loop.
  double x = kLeftB - 40;
  for (std::size_t i = 0; i < kGearTracks; ++i) {
    svg += line(x, legendY - 4, x + 16, legendY - 4, kTrackColours[i]);
    svg += text(x + 20, legendY, kTrackLabels[i], "start", 11);
    x += 58;
  }
  svg += line(x, legendY - 4, x + 16, legendY - 4, "#555555");
  svg += text(x + 20, legendY, "won", "start", 11);
  svg += "</svg>\n";
  return svg;
}

}  // namespace castaway::sim
