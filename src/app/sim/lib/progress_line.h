#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace castaway::sim {

// "runs 1200/10000, 5400 runs/s, 1.6 s left": what the progress line says,
// counting `unit` (runs, careers).
std::string progressLine(std::int64_t done, std::int64_t total, double seconds,
                         std::string_view unit = "runs");

// Rewrites one line of a terminal in place; finish() clears it.
class ProgressMeter {
 public:
  explicit ProgressMeter(std::FILE* out) : out_(out) {}
  void update(std::int64_t done, std::int64_t total, double seconds,
              std::string_view unit = "runs");
  void finish();

 private:
  std::FILE* out_;
  std::size_t width_ = 0;  // length of the last line, to blank it out
};

}  // namespace castaway::sim
