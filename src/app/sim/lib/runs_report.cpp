/*
 * Turns a finished RunsReport into a JSON object or a block of aligned text. Both forms read the
 * same tally and derive means, quantiles, shares and rates at print time, so nothing is stored
 * twice and the report itself is never changed. The JSON rounds its numbers through rounded, while
 * the text formats the unrounded values through format and percentOf. Empty tallies and zero times
 * are turned into zeros or nulls before they reach the output.
 */
#include "app/sim/lib/runs_report.h"

#include <cmath>
#include <cstdio>

namespace castaway::sim {

namespace {

// Report numbers carry three decimals at most.
double rounded(double x, double scale = 1000.0) {
  // 2.34567 is scaled to 2345.67, rounded to 2346 and divided back to 2.346. A scale of 1 gives a
  // whole number, and halves round away from zero.
  return std::round(x * scale) / scale;
}

// Indexed by cause number, so the order here must follow the numbering of RunResult::cause. If
// kCauseCount grows without a new name, the last entry becomes a null pointer that the text report
// would print.
constexpr const char* kCauseNames[kCauseCount] = {"went mad at night", "starved", "died of thirst",
                                                  "SSR drawn while crazy",
                                                  "executed after the deadline"};

// The pattern must hold exactly one conversion for a double, since nothing checks it against the
// argument. Output beyond 63 characters is cut off.
std::string format(const char* pattern, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a);
  return buffer;
}

// A zero whole would give 0/0, which prints as nan, so it is answered first. 1 of 3 gives
// "33.33%".
std::string percentOf(std::int64_t part, std::int64_t whole) {
  if (whole == 0) return "0%";
  return format("%.2f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

// Writes the track=level pairs in the form the --gear flag is documented to take.
std::string gearText(const GearLevels& g) {
  return "ssr=" + std::to_string(g.ssr) + ",food=" + std::to_string(g.food) +
         ",water=" + std::to_string(g.water) + ",medic=" + std::to_string(g.medic) +
         ",earn=" + std::to_string(g.earn) + ",daily=" + std::to_string(g.daily);
}

}  // namespace

// A time of zero gives a rate of 0 rather than infinity, which the JSON library would write as
// null.
double RunsReport::runsPerSecond() const {
  return seconds > 0.0 ? static_cast<double>(tally.runs) / seconds : 0.0;
}

double RunsReport::daysPerSecond() const {
  return seconds > 0.0 ? static_cast<double>(tally.daysPlayed) / seconds : 0.0;
}

// Each inner pair starts with a string, so the library builds an object from the list, and
// ordered_json keeps the keys in this order.
nlohmann::ordered_json gearJson(const GearLevels& g) {
  return {{"ssr", g.ssr},     {"food", g.food}, {"water", g.water},
          {"medic", g.medic}, {"earn", g.earn}, {"daily", g.daily}};
}

nlohmann::ordered_json runsReportJson(const RunsReport& r) {
  const RunTally& t = r.tally;
  nlohmann::ordered_json deaths = nlohmann::ordered_json::array();
  for (int cause = 0; cause < kCauseCount; ++cause) {
    const CauseTally& c = t.deaths[static_cast<std::size_t>(cause)];
    nlohmann::ordered_json entry = {{"cause", cause}, {"count", c.count}};
    // A cause that killed nobody gets null, because the tally's 0 would read as a real day. Both
    // arms are wrapped in ordered_json since a number and nullptr share no common type.
    entry["minDay"] =
        c.count > 0 ? nlohmann::ordered_json(c.minDay) : nlohmann::ordered_json(nullptr);
    entry["maxDay"] =
        c.count > 0 ? nlohmann::ordered_json(c.maxDay) : nlohmann::ordered_json(nullptr);
    deaths.push_back(std::move(entry));
  }
  nlohmann::ordered_json out;
  out["mode"] = modeName(r.mode);
  out["strategy"] = r.strategy;
  out["runs"] = t.runs;
  out["seed"] = r.seed;
  out["gear"] = gearJson(r.gear);
  out["victories"] = t.victories;
  out["days"] = {{"mean", rounded(t.endDays.mean())},
                 {"median", rounded(t.endDays.median())},
                 {"p10", rounded(t.endDays.quantile(0.1))},
                 {"p90", rounded(t.endDays.quantile(0.9))}};
  out["deaths"] = std::move(deaths);
  out["capped"] = t.capped;
  // The cap only steers survive runs, so the other modes report null under the same key.
  out["maxDays"] = r.mode == SimMode::survive ? nlohmann::ordered_json(r.maxDays)
                                              : nlohmann::ordered_json(nullptr);
  out["ssrPerRun"] = rounded(t.perRun(t.ssrDrawn));
  out["fatesandPerRun"] = rounded(t.fatesandPerRun());
  out["drawsPerRun"] = rounded(t.perRun(t.draws));
  out["finalMoney"] = rounded(t.perRun(t.finalMoney));
  out["ssrHeld"] = rounded(t.perRun(t.ssrHeld));
  out["runsPerSecond"] = rounded(r.runsPerSecond(), 1.0);
  out["daysPerSecond"] = rounded(r.daysPerSecond(), 1.0);
  out["daysPlayed"] = t.daysPlayed;
  out["jobs"] = r.jobs;
  out["seconds"] = rounded(r.seconds);
  return out;
}

std::string runsReportText(const RunsReport& r) {
  const RunTally& t = r.tally;
  std::string s;
  s += "castaway-sim runs: " + std::to_string(t.runs) + " " + std::string(modeName(r.mode)) +
       " runs, strategy " + r.strategy + ", seed " + std::to_string(r.seed) + ", gear " +
       gearText(r.gear) + "\n";
  // Deaths are what remains after the other four endings, so those with a cause outside the table
  // are counted here too, although no line below lists them.
  const std::int64_t deaths = t.runs - t.victories - t.tradeOver - t.comboOver - t.capped;
  s += "  ended by         " + std::to_string(deaths) + " deaths, " + std::to_string(t.victories) +
       " victories, " + std::to_string(t.tradeOver) + " trade results, " +
       std::to_string(t.comboOver) + " combo results, " + std::to_string(t.capped) + " caps\n";
  s += "  victories        " + std::to_string(t.victories) + " (" + percentOf(t.victories, t.runs) +
       ")\n";
  if (r.mode == SimMode::survive) {
    s += "  capped           " + std::to_string(t.capped) + " (" + percentOf(t.capped, t.runs) +
         ") still alive after the night that ends day " + std::to_string(r.maxDays) + "\n";
  }
  s += "  days             mean " + format("%.2f", t.endDays.mean()) + ", median " +
       format("%.1f", t.endDays.median()) + ", p10 " + format("%.1f", t.endDays.quantile(0.1)) +
       ", p90 " + format("%.1f", t.endDays.quantile(0.9)) + "\n";
  s += "  deaths by cause\n";
  for (int cause = 0; cause < kCauseCount; ++cause) {
    const CauseTally& c = t.deaths[static_cast<std::size_t>(cause)];
    char line[160];
    if (c.count > 0) {
      // The temporary string from percentOf lives until the end of this statement, so its c_str
      // stays valid for the call. The cast to long long matches %lld on platforms where int64_t is
      // a plain long.
      std::snprintf(line, sizeof line, "    %d %-28s %10lld (%s), days %d to %d\n", cause,
                    kCauseNames[cause], static_cast<long long>(c.count),
                    percentOf(c.count, t.runs).c_str(), c.minDay, c.maxDay);
    } else {
      // Causes without deaths keep their line, so the table has the same rows in every report.
      std::snprintf(line, sizeof line, "    %d %-28s %10d\n", cause, kCauseNames[cause], 0);
    }
    s += line;
  }
  s += "  SSR per run      " + format("%.3f", t.perRun(t.ssrDrawn)) + " drawn, " +
       format("%.3f", t.perRun(t.ssrHeld)) + " held at the end\n";
  s += "  fatesand per run " + format("%.3f", t.fatesandPerRun()) + "\n";
  s += "  draws per run    " + format("%.2f", t.perRun(t.draws)) + "\n";
  s += "  final money      " + format("%.2f", t.perRun(t.finalMoney)) + " on average\n";
  s += "  throughput       " + format("%.0f", r.runsPerSecond()) + " runs/s, " +
       format("%.0f", r.daysPerSecond()) + " days/s (" + std::to_string(t.daysPlayed) +
       " days in " + format("%.3f", r.seconds) + " s on " + std::to_string(r.jobs) +
       (r.jobs == 1 ? " thread)\n" : " threads)\n");
  return s;
}

}  // namespace castaway::sim
