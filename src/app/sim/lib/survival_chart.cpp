/*
 * Turns a finished runs report into one string of SVG markup, appended piece by piece in drawing
 * order, so later shapes lie over earlier ones. Small helpers format numbers, labels and straight
 * lines. The day and the share alive pass through two scaling functions that map them into the
 * left frame, while the bars scale themselves against the commonest cause of death. Both halves
 * stand on the same baseline, and no state outlives a call.
 */
#include "app/sim/lib/survival_chart.h"

#include <algorithm>
#include <cstdio>

#include "app/sim/lib/chart_ticks.h"

namespace castaway::sim {

namespace {

constexpr double kWidth = 960;
constexpr double kHeight = 420;
// The survival plot's frame.
constexpr double kPlotLeft = 70, kPlotTop = 60, kPlotWidth = 520, kPlotHeight = 300;
// The bar chart's frame.
constexpr double kBarsLeft = 650, kBarsWidth = 280;

// Indexed by cause, in the same order as the tally's deaths and the colours below. If kCauseCount
// grows, extend both tables: an entry left out is a null pointer.
constexpr const char* kCauseLabels[kCauseCount] = {"0 mad", "1 hunger", "2 thirst", "3 SSR",
                                                   "4 deadline"};
constexpr const char* kCauseColours[kCauseCount] = {"#8e44ad", "#c0392b", "#2980b9", "#d35400",
                                                    "#7f8c8d"};

// One decimal is a tenth of a canvas unit, which keeps the long point list of the curve short.
std::string num(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", x);
  return buffer;
}

// y is the baseline of the letters, not their top; anchor says which part of the text sits at x.
std::string text(double x, double y, const std::string& body, const char* anchor = "start",
                 int size = 12) {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + std::to_string(size) +
         "\" text-anchor=\"" + anchor + "\">" + body + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* stroke) {
  return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
         num(y2) + "\" stroke=\"" + stroke + "\"/>\n";
}

// A round step for axis ticks, at most 10 of them.
int tickStep(int span) {
  return roundTickStep<int>(span, 10);
}

}  // namespace

std::string survivalChartSvg(const RunsReport& report) {
  const RunTally& t = report.tally;
  // At least 1, since x() divides by it; with no days played the axis still runs from 0 to 1.
  const int lastDay = std::max(t.endDays.maxDay(), 1);
  // At least 1 for the same reason: zero runs and zero deaths give a flat line at 100%.
  const double runs = static_cast<double>(std::max<std::int64_t>(t.runs, 1));
  const auto x = [&](double day) { return kPlotLeft + kPlotWidth * day / lastDay; };
  // SVG's y grows downwards, so the share is turned over: 1.0 lands at 60, 0.25 at 285 and 0 at
  // 360.
  const auto y = [&](double share) { return kPlotTop + kPlotHeight * (1.0 - share); };

  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" +
         num(kHeight) + "\" viewBox=\"0 0 " + num(kWidth) + " " + num(kHeight) +
         "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += text(kWidth / 2, 24,
              "Castaway, " + std::to_string(t.runs) + " " + std::string(modeName(report.mode)) +
                  " runs, strategy " + report.strategy + ", seed " + std::to_string(report.seed),
              "middle", 15);

  // Survival curve: the share alive at the end of each day.
  svg += text(kPlotLeft + kPlotWidth / 2, kPlotTop - 12, "castaways alive by day", "middle", 13);
  // Five grid lines, 0% to 100%. Dividing by 4.0 keeps the fraction, which integer division would
  // drop.
  for (int i = 0; i <= 4; ++i) {
    const double share = i / 4.0;
    svg += line(kPlotLeft, y(share), kPlotLeft + kPlotWidth, y(share), "#e0e0e0");
    svg += text(kPlotLeft - 6, y(share) + 4, std::to_string(i * 25) + "%", "end");
  }
  // The loop below ends only because this step is positive. The last day gets a label only when it
  // is a multiple of the step.
  const int step = tickStep(lastDay);
  for (int day = 0; day <= lastDay; day += step) {
    svg += line(x(day), kPlotTop + kPlotHeight, x(day), kPlotTop + kPlotHeight + 4, "black");
    svg += text(x(day), kPlotTop + kPlotHeight + 18, std::to_string(day), "middle");
  }
  svg += text(kPlotLeft + kPlotWidth / 2, kPlotTop + kPlotHeight + 36, "day", "middle");
  svg += line(kPlotLeft, kPlotTop, kPlotLeft, kPlotTop + kPlotHeight, "black");
  svg += line(kPlotLeft, kPlotTop + kPlotHeight, kPlotLeft + kPlotWidth, kPlotTop + kPlotHeight,
              "black");
  // A step curve, thinned to at most about a thousand days.
  const int stride = std::max(1, lastDay / 1000);
  std::string points = num(x(0)) + "," + num(y(1.0));
  std::int64_t dead = 0;
  double share = 1.0;
  for (int day = 1; day <= lastDay; ++day) {
    // Counted before the skip below, so deaths on a day that is not drawn still show at the next
    // drawn one. With 2501 days the stride is 2: days 2, 4 and so on to 2500 are drawn, then 2501
    // because it is the last.
    dead += t.deathDays.at(day);
    if (day % stride != 0 && day != lastDay) continue;
    const double next = 1.0 - static_cast<double>(dead) / runs;
    // Two points make a stair: across to this day at the old share, then straight down to the new
    // one. If 3 of 10 runs die on day 5, the line drops there from y 60 to y 150.
    points += " " + num(x(day)) + "," + num(y(share)) + " " + num(x(day)) + "," + num(y(next));
    share = next;
  }
  svg +=
      "<polyline fill=\"none\" stroke=\"#27ae60\" stroke-width=\"2\" points=\"" + points + "\"/>\n";

  // Deaths by cause.
  svg += text(kBarsLeft + kBarsWidth / 2, kPlotTop - 12, "deaths by cause", "middle", 13);
  // Starts at 1 so that a report without deaths divides by 1 and draws bars of no height.
  std::int64_t most = 1;
  for (const CauseTally& c : t.deaths) most = std::max(most, c.count);
  const double slot = kBarsWidth / kCauseCount;
  for (int cause = 0; cause < kCauseCount; ++cause) {
    const CauseTally& c = t.deaths[static_cast<std::size_t>(cause)];
    // The tallest bar keeps clear of the title.
    const double h = 0.9 * kPlotHeight * static_cast<double>(c.count) / static_cast<double>(most);
    // Each bar fills 0.7 of its slot with 0.15 free on either side, so left + slot * 0.35 below is
    // its middle. Five causes give slots of 56 and bars 39.2 wide.
    const double left = kBarsLeft + slot * cause + slot * 0.15;
    svg += "<rect x=\"" + num(left) + "\" y=\"" + num(kPlotTop + kPlotHeight - h) + "\" width=\"" +
           num(slot * 0.7) + "\" height=\"" + num(h) + "\" fill=\"" + kCauseColours[cause] +
           "\"/>\n";
    svg += text(left + slot * 0.35, kPlotTop + kPlotHeight - h - 4, std::to_string(c.count),
                "middle", 11);
    svg += text(left + slot * 0.35, kPlotTop + kPlotHeight + 18, kCauseLabels[cause], "middle", 10);
  }
  svg += line(kBarsLeft, kPlotTop + kPlotHeight, kBarsLeft + kBarsWidth, kPlotTop + kPlotHeight,
              "black");
  svg += "</svg>\n";
  return svg;
}

}  // namespace castaway::sim
