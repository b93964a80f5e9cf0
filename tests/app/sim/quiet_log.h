#pragma once

#include "platform/core/log.h"

namespace castaway::sim::testing {

// Keeps the rules' log lines (deaths, market spikes) out of the test output
// for as long as it lives.
class QuietLog {
 public:
  QuietLog() : previous_(log::level()) { log::setLevel(log::Level::off); }
  ~QuietLog() { log::setLevel(previous_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  log::Level previous_;
};

}  // namespace castaway::sim::testing
