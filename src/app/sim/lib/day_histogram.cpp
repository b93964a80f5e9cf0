/*
 * Counts runs in a vector indexed by day and keeps their total and the sum of their days beside
 * it. The mean comes straight from those two numbers, while extremes, cumulative counts and
 * quantiles walk the vector. Both add and merge must change the three together, because quantile
 * derives its ranks from count_ and dayAtRank then looks them up in counts_.
 */
#include "app/sim/lib/day_histogram.h"

#include <algorithm>
#include <cmath>

namespace castaway::sim {

void DayHistogram::add(int day, std::int64_t times) {
  if (times <= 0) return;
  // Clamped before both uses, so a negative day lands in slot 0 and also adds 0 to sum_.
  day = std::max(day, 0);
  const auto index = static_cast<std::size_t>(day);
  if (index >= counts_.size()) counts_.resize(index + 1, 0);
  counts_[index] += times;
  count_ += times;
  sum_ += times * day;
}

void DayHistogram::merge(const DayHistogram& other) {
  if (other.counts_.size() > counts_.size()) counts_.resize(other.counts_.size(), 0);
  for (std::size_t i = 0; i < other.counts_.size(); ++i) counts_[i] += other.counts_[i];
  count_ += other.count_;
  sum_ += other.sum_;
}

std::int64_t DayHistogram::at(int day) const {
  if (day < 0 || static_cast<std::size_t>(day) >= counts_.size()) return 0;
  return counts_[static_cast<std::size_t>(day)];
}

std::int64_t DayHistogram::atOrBefore(int day) const {
  if (day < 0) return 0;
  const std::size_t end = std::min(counts_.size(), static_cast<std::size_t>(day) + 1);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < end; ++i) total += counts_[i];
  return total;
}

int DayHistogram::minDay() const {
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    if (counts_[i] > 0) return static_cast<int>(i);
  }
  return 0;
}

int DayHistogram::maxDay() const {
  for (std::size_t i = counts_.size(); i > 0; --i) {
    if (counts_[i - 1] > 0) return static_cast<int>(i - 1);
  }
  return 0;
}

double DayHistogram::mean() const {
  return count_ == 0 ? 0.0 : static_cast<double>(sum_) / static_cast<double>(count_);
}

int DayHistogram::dayAtRank(std::int64_t rank) const {
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    // With counts {0, 2, 3}, ranks 0 and 1 give day 1 and ranks 2 to 4 give day 2.
    seen += counts_[i];
    if (rank < seen) return static_cast<int>(i);
  }
  return maxDay();
}

double DayHistogram::quantile(double p) const {
  if (count_ == 0) return 0.0;
  p = std::clamp(p, 0.0, 1.0);
  const double position = p * static_cast<double>(count_ - 1);
  const auto below = static_cast<std::int64_t>(std::floor(position));
  const double fraction = position - static_cast<double>(below);
  const double low = dayAtRank(below);
  // A whole position needs no second rank, which also keeps p = 1 from asking for rank count_. For
  // days 3, 5, 9, 10 the median position is 1.5, so low 5 and high 9 give 7.
  if (fraction == 0.0) return low;
  const double high = dayAtRank(below + 1);
  return low + (high - low) * fraction;
}

}  // namespace castaway::sim
