#pragma once

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace castaway::time_tests {

// Collects the log lines written while it is in scope, and keeps them off
// standard error; the previous sink comes back when it leaves scope.
class LogCapture {
 public:
  LogCapture() {
    log::setStderr(false);
    log::setSink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    log::setSink(nullptr);
    log::setStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(std::string_view part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> lines;
};

}  // namespace castaway::time_tests
