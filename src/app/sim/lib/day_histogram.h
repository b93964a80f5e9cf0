#pragma once

#include <cstdint>
#include <vector>

namespace castaway::sim {

// How many runs ended on each day. Counts are whole numbers, so histograms
// filled by different threads merge to exactly the same result in any order;
// the statistics are read from the counts.
class DayHistogram {
 public:
  void add(int day, std::int64_t times = 1);
  void merge(const DayHistogram& other);

  std::int64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Runs that ended on exactly this day, and on this day or earlier.
  std::int64_t at(int day) const;
  std::int64_t atOrBefore(int day) const;
  int minDay() const;  // 0 when empty
  int maxDay() const;  // 0 when empty

  // 0 when empty.
  double mean() const;
  // The p-quantile (p in 0..1) by linear interpolation between the two
  // nearest ranks of the sorted days (rank p·(n−1)), so the median of an
  // even count is the mean of the two middle days. 0 when empty.
  double quantile(double p) const;
  double median() const { return quantile(0.5); }

 private:
  // The day at 0-based rank `rank` of the sorted days.
  int dayAtRank(std::int64_t rank) const;

  std::vector<std::int64_t> counts_;  // index: day (negative days count as 0)
  std::int64_t count_ = 0;
  std::int64_t sum_ = 0;
};

}  // namespace castaway::sim
