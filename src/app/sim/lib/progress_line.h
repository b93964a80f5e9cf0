#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace castaway::sim {

// "runs 1200/10000, 5400 runs/s, 1.6 s left": what the progress line says.
std::string progressLine(std::int64_t done, std::int64_t total, double seconds);

// Rewrites one line of a terminal in place; finish() clears it.
class ProgressMeter {
 public:
  explicit ProgressMeter(std::FILE* out) : out_(out) {}
  void update(std::int64_t done, std::int64_t total, double seconds);
  void finish();

 private:
  std::FILE* out_;
  std::size_t width_ = 0;  // length of the last line, to blank it out
};

}  // namespace castaway::sim
