/*
 * Turns the counts of a draw measurement into percentages and prints them beside the expected
 * odds, as JSON or as a text table. Both forms take the observed share from the same method, so
 * they agree but for rounding. The JSON leaves out the raw counts, the largest gap and the timing,
 * which appear in the text alone.
 */
#include "app/sim/lib/draws_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sim/lib/runs_report.h"

namespace castaway::sim {

namespace {

// Indexed by card id, so the order here must follow the ids.
constexpr std::string_view kCardNames[kCardCount] = {"C",
                                                     "B",
                                                     "A",
                                                     "R",
                                                     "SR",
                                                     "SSR",
                                                     "food",
                                                     "water",
                                                     "vitamin",
                                                     "antibiotic",
                                                     "anti-infective",
                                                     "tranquilizer"};

// Keeps two decimals for the JSON: 33.3367 becomes 33.34.
double rounded2(double x) {
  return std::round(x * 100.0) / 100.0;
}

}  // namespace

std::string_view cardName(int id) {
  if (id < 0 || id >= kCardCount) return "?";
  return kCardNames[id];
}

// The divisor is the number of draws, not the sum of the counts, so a draw that yielded no listed
// card lowers the shares: 336 of 1000 draws is 33.6. Zero draws or an unknown id gives 0.
double DrawsReport::observed(int id) const {
  if (draws == 0 || id < 0 || id >= kCardCount) return 0.0;
  return 100.0 * static_cast<double>(cards[static_cast<std::size_t>(id)].count) /
         static_cast<double>(draws);
}

double DrawsReport::largestGap() const {
  double gap = 0.0;
  // Looks the share up by c.id rather than by position, so the ids must be filled in first; the
  // sign of the difference is dropped.
  for (const CardOdds& c : cards) gap = std::max(gap, std::abs(c.expected - observed(c.id)));
  return gap;
}

nlohmann::ordered_json drawsReportJson(const DrawsReport& r) {
  nlohmann::ordered_json cards = nlohmann::ordered_json::array();
  for (const CardOdds& c : r.cards) {
    cards.push_back({{"id", c.id},
                     {"name", cardName(c.id)},
                     {"expected", rounded2(c.expected)},
                     {"observed", rounded2(r.observed(c.id))}});
  }
  return {{"draws", r.draws},
          {"seed", r.seed},
          {"talents", r.talents},
          {"gear", gearJson(r.gear)},
          {"cards", std::move(cards)}};
}

std::string drawsReportText(const DrawsReport& r) {
  std::string s = "castaway-sim draws: " + std::to_string(r.draws) + " draws, seed " +
                  std::to_string(r.seed) + ", talents ";
  if (r.talents.empty()) {
    s += "none";
  } else {
    for (std::size_t i = 0; i < r.talents.size(); ++i) s += (i ? ", " : "") + r.talents[i];
  }
  s += "\n  id card            expected  observed      count\n";
  for (const CardOdds& c : r.cards) {
    char line[128];
    // The name is copied into a std::string because %s needs a terminating null, which a
    // string_view does not promise. The expected column repeats the run's own text instead of
    // formatting the parsed number.
    std::snprintf(line, sizeof line, "  %2d %-14s %9s %8.2f%% %10lld\n", c.id,
                  std::string(cardName(c.id)).c_str(), c.expectedText.c_str(), r.observed(c.id),
                  static_cast<long long>(c.count));
    s += line;
  }
  char tail[160];
  // An unmeasured time of 0 prints a rate of 0 instead of dividing by it.
  std::snprintf(tail, sizeof tail, "  largest gap %.3f percentage points; %.0f draws/s\n",
                r.largestGap(), r.seconds > 0.0 ? static_cast<double>(r.draws) / r.seconds : 0.0);
  s += tail;
  return s;
}

}  // namespace castaway::sim
