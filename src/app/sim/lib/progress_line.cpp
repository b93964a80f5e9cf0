/*
 * Formats a progress line with rate and time left, and redraws it in place by returning the cursor
 * to the line's start and padding over leftovers.
 */
#include "app/sim/lib/progress_line.h"

#include <algorithm>

namespace castaway::sim {

std::string progressLine(std::int64_t done, std::int64_t total, double seconds,
                         std::string_view unit) {
  const int n = static_cast<int>(unit.size());
  const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
  char buffer[160];
  // Without a rate (nothing done or no time passed) the estimate is left out, which also avoids
  // dividing by zero. 1200 of 10000 in 0.25 s is 4800/s, so 8800 / 4800 gives 1.8 s left.
  if (rate > 0.0) {
    const double left = static_cast<double>(std::max<std::int64_t>(total - done, 0)) / rate;
    std::snprintf(buffer, sizeof buffer, "%.*s %lld/%lld, %.0f %.*s/s, %.1f s left", n, unit.data(),
                  static_cast<long long>(done), static_cast<long long>(total), rate, n, unit.data(),
                  left);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*s %lld/%lld", n, unit.data(),
                  static_cast<long long>(done), static_cast<long long>(total));
  }
  return buffer;
}

void ProgressMeter::update(std::int64_t done, std::int64_t total, double seconds,
                           std::string_view unit) {
  const std::string line = progressLine(done, total, seconds, unit);
  // A 27-character line after one of 30 gets 3 spaces, so no old tail shows.
  const std::size_t pad = width_ > line.size() ? width_ - line.size() : 0;
  std::fprintf(out_, "\r%s%*s", line.c_str(), static_cast<int>(pad), "");
  std::fflush(out_);
  width_ = line.size();
}

void ProgressMeter::finish() {
  if (width_ == 0) return;
  std::fprintf(out_, "\r%*s\r", static_cast<int>(width_), "");
  std::fflush(out_);
  width_ = 0;
}

}  // namespace castaway::sim
