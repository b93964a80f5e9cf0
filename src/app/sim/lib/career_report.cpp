/*
 * Turns a finished tally into a JSON object and into aligned text, both built from the same sums.
 * Quantiles are read from the spreads, so the tally must be settled before either report is made.
 * Sums are divided by the number of careers only here, and fatesand, held in thousandths, is
 * brought back to whole units at the same point.
 */
#include "app/sim/lib/career_report.h"

#include <cmath>
#include <cstdio>

#include "app/sim/lib/runs_report.h"

namespace castaway::sim {

namespace {

// The scale sets the decimals kept: at 1000, 2.34567 becomes 2345.67, then 2346, then 2.346; at 1
// the result is a whole number.
double rounded(double x, double scale = 1000.0) {
  return std::round(x * scale) / scale;
}

// The pattern must take exactly one double. snprintf cuts a text longer than 63 characters instead
// of writing past the buffer.
std::string format(const char* pattern, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a);
  return buffer;
}

// The order must match gearArray, since names and levels are paired by index alone.
constexpr const char* kTrackNames[kGearTracks] = {"ssr", "food", "water", "medic", "earn", "daily"};

// Gives text such as "ssr=2,food=0,water=1" and so on through the six tracks.
std::string gearText(const GearLevels& g) {
  const std::array<int, kGearTracks> levels = gearArray(g);
  std::string s;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) s += ",";
    s += std::string(kTrackNames[i]) + "=" + std::to_string(levels[i]);
  }
  return s;
}

// An empty spread gives 0 for all four figures, so a report without victories still has the same
// keys.
nlohmann::ordered_json spreadJson(const Spread& h) {
  return {{"median", rounded(h.median())},
          {"p10", rounded(h.quantile(0.1))},
          {"p90", rounded(h.quantile(0.9))},
          {"mean", rounded(h.mean())}};
}

std::string spreadText(const Spread& h) {
  return "median " + format("%.1f", h.median()) + ", p10 " + format("%.1f", h.quantile(0.1)) +
         ", p90 " + format("%.1f", h.quantile(0.9)) + ", mean " + format("%.1f", h.mean());
}

}  // namespace

// A zero time gives 0 instead of a division by zero, whose infinity JSON could not hold.
double CareerReport::daysPerSecond() const {
  return seconds > 0.0 ? static_cast<double>(tally.daysPlayed) / seconds : 0.0;
}

std::string modeList(const std::vector<SimMode>& modes) {
  std::string s;
  for (const SimMode mode : modes) {
    if (!s.empty()) s += ",";
    s += modeName(mode);
  }
  return s;
}

// The ordered object keeps its keys in the order of insertion, so moving a line here moves the key
// in the output.
nlohmann::ordered_json careerReportJson(const CareerReport& r) {
  const CareerOptions& o = r.options;
  const CareerTally& t = r.tally;
  nlohmann::ordered_json out;
  out["careers"] = t.careers;
  out["modes"] = modeList(o.modes);
  out["strategy"] = o.strategy;
  out["seed"] = o.seed;
  out["gear"] = gearJson(o.gear);
  out["gearPolicy"] = gearPolicyName(o.gearPolicy);
  out["reserve"] = o.reserve;
  out["resurrect"] = resurrectName(o.resurrect);
  out["firstAidKit"] = o.firstAidKit;
  out["fatesandVideos"] = o.fatesandVideos;
  out["runsPerDay"] = o.runsPerDay;
  out["maxRuns"] = o.maxRuns;
  out["won"] = t.won;
  // These three spreads cover only the careers won, while perCareer below divides by all of them.
  // If one of four careers wins at run 10 and the others stop at a cap of 20, the median here is
  // 10 but the mean runs per career are 70 / 4 = 17.5.
  out["runsToVictory"] = spreadJson(t.runsToWin);
  out["daysToVictory"] = spreadJson(t.daysToWin);
  out["calendarDaysToVictory"] = spreadJson(t.calendarDaysToWin);
  // Fields ending in Milli are divided by 1000 after the mean: 2500 thousandths over two careers
  // are 1250 each, shown as 1.25. The plain counts are not scaled.
  out["perCareer"] = {{"runs", rounded(t.perCareer(t.runs))},
                      {"resurrections", rounded(t.perCareer(t.resurrections))},
                      {"firstAidKits", rounded(t.perCareer(t.firstAidKits))},
                      {"entriesRefused", rounded(t.perCareer(t.entriesRefused))},
                      {"runFatesand", rounded(t.perCareer(t.runFatesandMilli) / 1000.0)},
                      {"dailyBonus", rounded(t.perCareer(t.dailyBonusMilli) / 1000.0)},
                      {"videoFatesand", rounded(t.perCareer(t.videoFatesandMilli) / 1000.0)},
                      {"feesPaid", rounded(t.perCareer(t.feesPaidMilli) / 1000.0)},
                      {"gearLevelsBought", rounded(t.perCareer(t.gearBought))},
                      {"gearSpent", rounded(t.perCareer(t.gearSpentMilli) / 1000.0)},
                      {"balanceAtEnd", rounded(t.perCareer(t.balanceMilli) / 1000.0)}};
  nlohmann::ordered_json gear;
  for (std::size_t i = 0; i < kGearTracks; ++i)
    gear[kTrackNames[i]] = rounded(t.perCareer(t.gear[i]));
  out["gearAtEnd"] = std::move(gear);
  // A total over all careers, not a mean; the throughput is worked out from it.
  out["daysPlayed"] = t.daysPlayed;
  out["daysPerSecond"] = rounded(r.daysPerSecond(), 1.0);
  out["jobs"] = r.jobs;
  // Wall time, like the throughput, differs from one execution to the next even with the same
  // seed.
  out["seconds"] = rounded(r.seconds);
  return out;
}

// Labels are padded so that values start in column 20; a new line needs the same padding to stay
// aligned.
std::string careerReportText(const CareerReport& r) {
  const CareerOptions& o = r.options;
  const CareerTally& t = r.tally;
  std::string s;
  s += "castaway-sim career: " + std::to_string(t.careers) + " careers, modes " +
       modeList(o.modes) + ", strategy " + o.strategy + ", seed " + std::to_string(o.seed) + "\n";
  s += "  player           " + std::to_string(o.runsPerDay) +
       (o.runsPerDay == 1 ? " run" : " runs") + " a day, gear at start " + gearText(o.gear) + "\n";
  s += "                   buys gear " + std::string(gearPolicyName(o.gearPolicy)) + " keeping " +
       std::to_string(o.reserve) + ", resurrects " + std::string(resurrectName(o.resurrect)) +
       ", first-aid kit " + (o.firstAidKit ? "watched" : "skipped") + ", " +
       std::to_string(o.fatesandVideos) + " fatesand videos a day\n";
  // The share is taken of all careers, so 1 won of 8 prints 12.50%. Without careers it is 0, which
  // avoids 0 / 0.
  s += "  won              " + std::to_string(t.won) + " (" +
       format("%.2f%%", t.careers > 0
                            ? 100.0 * static_cast<double>(t.won) / static_cast<double>(t.careers)
                            : 0.0) +
       ") within " + std::to_string(o.maxRuns) + " runs\n";
  s += "  until the first victory (careers won)\n";
  s += "    runs           " + spreadText(t.runsToWin) + "\n";
  s += "    days played    " + spreadText(t.daysToWin) + "\n";
  s += "    calendar days  " + spreadText(t.calendarDaysToWin) + "\n";
  s += "  per career       " + format("%.1f", t.perCareer(t.runs)) + " runs, " +
       format("%.2f", t.perCareer(t.resurrections)) + " resurrections, " +
       format("%.2f", t.perCareer(t.firstAidKits)) + " first-aid kits, " +
       format("%.2f", t.perCareer(t.entriesRefused)) + " entries refused\n";
  s += "  fatesand         " + format("%.1f", t.perCareer(t.runFatesandMilli) / 1000.0) +
       " from runs, " + format("%.1f", t.perCareer(t.dailyBonusMilli) / 1000.0) + " daily bonus, " +
       format("%.1f", t.perCareer(t.videoFatesandMilli) / 1000.0) + " videos; " +
       format("%.1f", t.perCareer(t.feesPaidMilli) / 1000.0) + " fees, " +
       format("%.1f", t.perCareer(t.gearSpentMilli) / 1000.0) + " on " +
       format("%.1f", t.perCareer(t.gearBought)) + " gear levels; " +
       format("%.1f", t.perCareer(t.balanceMilli) / 1000.0) + " left\n";
  // This label is one space short of the others, and the first track's separator supplies that
  // space.
  s += "  gear at the end ";
  for (std::size_t i = 0; i < kGearTracks; ++i) {
    s += std::string(i == 0 ? " " : ", ") + kTrackNames[i] + " " +
         format("%.1f", t.perCareer(t.gear[i]));
  }
  s += "\n";
  s += "  throughput       " + format("%.0f", r.daysPerSecond()) + " days/s (" +
       std::to_string(t.daysPlayed) + " days in " + format("%.3f", r.seconds) + " s on " +
       std::to_string(r.jobs) + (r.jobs == 1 ? " thread)\n" : " threads)\n");
  return s;
}

}  // namespace castaway::sim
