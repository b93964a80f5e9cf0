/*
 * Checks the day histogram's statistics against answers found without it: a quantile and mean
 * computed from the raw list of days, and a few small cases counted by hand. Lists go in through
 * histogramOf one day at a time, and the tests then read the result or merge histograms. An empty
 * histogram has its own test, because the reference quantile needs at least one day.
 */
#include "app/sim/lib/day_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace castaway::sim {
namespace {

// The quantile by the textbook recipe on a sorted copy: rank p·(n−1),
// linear between the two nearest ranks.
double referenceQuantile(std::vector<int> days, double p) {
  std::sort(days.begin(), days.end());
  // The list must not be empty: size() is unsigned, so size() - 1 would wrap round to a huge rank.
  const double position = p * static_cast<double>(days.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // At p = 1 the lower rank is already the last one, so the upper rank is held there. For {3, 1}
  // at p = 0.25 the position is 0.25 and the result 1 + 2 · 0.25 = 1.5.
  const std::size_t above = std::min(below + 1, days.size() - 1);
  return days[below] + (days[above] - days[below]) * (position - static_cast<double>(below));
}

DayHistogram histogramOf(const std::vector<int>& days) {
  DayHistogram h;
  for (const int d : days) h.add(d);
  return h;
}

TEST(DayHistogram, MatchesSortedReference) {
  const std::vector<std::vector<int>> tables = {
      {7},
      {3, 1},
      {5, 5, 5, 5},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
      {61, 12, 12, 40, 8, 61, 61, 19, 33},
      {366, 1, 200, 45, 45, 46, 2, 17, 365, 99, 100},
  };
  for (const auto& days : tables) {
    const DayHistogram h = histogramOf(days);
    ASSERT_EQ(h.count(), static_cast<std::int64_t>(days.size()));
    const double mean = std::accumulate(days.begin(), days.end(), 0.0) / days.size();
    EXPECT_DOUBLE_EQ(h.mean(), mean);
    for (const double p : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
      EXPECT_DOUBLE_EQ(h.quantile(p), referenceQuantile(days, p)) << "p " << p;
    }
    EXPECT_EQ(h.minDay(), *std::min_element(days.begin(), days.end()));
    EXPECT_EQ(h.maxDay(), *std::max_element(days.begin(), days.end()));
  }
}

TEST(DayHistogram, MedianOfAnEvenCountIsTheMiddlePairsMean) {
  // The rank is 0.5 · 3 = 1.5, halfway between 20 and 30.
  EXPECT_DOUBLE_EQ(histogramOf({10, 20, 30, 40}).median(), 25.0);
  EXPECT_DOUBLE_EQ(histogramOf({10, 20, 30}).median(), 20.0);
}

TEST(DayHistogram, EmptyReadsZero) {
  const DayHistogram h;
  EXPECT_EQ(h.count(), 0);
  EXPECT_EQ(h.mean(), 0.0);
  EXPECT_EQ(h.median(), 0.0);
  EXPECT_EQ(h.minDay(), 0);
  EXPECT_EQ(h.maxDay(), 0);
  EXPECT_EQ(h.atOrBefore(100), 0);
}

TEST(DayHistogram, MergeInAnyOrderGivesTheSameCounts) {
  const std::vector<int> a = {3, 9, 9, 400}, b = {1, 9, 77}, c = {};
  DayHistogram abc = histogramOf(a), cba = histogramOf(c);
  abc.merge(histogramOf(b));
  abc.merge(histogramOf(c));
  cba.merge(histogramOf(b));
  cba.merge(histogramOf(a));
  for (const double p : {0.1, 0.5, 0.9}) EXPECT_EQ(abc.quantile(p), cba.quantile(p));
  EXPECT_EQ(abc.count(), 7);
  EXPECT_EQ(abc.at(9), 3);
  // Days 1, 3 and the three nines from both lists make five.
  EXPECT_EQ(abc.atOrBefore(9), 5);
  EXPECT_EQ(abc.atOrBefore(1000), 7);
  EXPECT_EQ(abc.mean(), cba.mean());
}

}  // namespace
}  // namespace castaway::sim
