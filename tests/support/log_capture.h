#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace castaway::testing {

// Collects every log line from debug up while it is in scope, keeping them
// off standard error; the level, sink and mirror come back afterwards.
class LogCapture {
 public:
  LogCapture() : previous_(log::level()) {
    log::setLevel(log::Level::debug);
    log::setStderr(false);
    log::setSink([this](log::Level level, std::string_view line) {
      if (level >= log::Level::warning) warnings_.emplace_back(line);
      lines_.emplace_back(line);
    });
  }
  ~LogCapture() {
    log::setSink(nullptr);
    log::setStderr(true);
    log::setLevel(previous_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  void clear() {
    lines_.clear();
    warnings_.clear();
  }

  // The lines that start with `prefix`, in order.
  std::vector<std::string> startingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : lines_) {
      if (line.starts_with(prefix)) out.push_back(line);
    }
    return out;
  }
  // Whether any line holds `text`.
  bool contains(std::string_view text) const { return countHolding(text) > 0; }
  // How many lines hold `text`.
  int countHolding(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

 private:
  log::Level previous_;
  std::vector<std::string> lines_;
  std::vector<std::string> warnings_;
};

}  // namespace castaway::testing
