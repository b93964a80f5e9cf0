#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace castaway {

// Names the seed and the step of a monkey run that dies or hangs, where the
// run itself can no longer say it. A crash signal, an uncaught exception or
// a sanitizer's report ends the program as it would anyway, after a line
//
//   monkey: seed 7 step 1234: crashed (signal 11)
//   monkey: replay: castaway --headless --monkey 7:1234   (on a fresh data directory)
//
// and the stack of the thread that crashed. A watchdog thread ends a run
// in which no step finished for kHangSeconds of real time, with the stack
// of the main thread, and exit code kExitHung.
//
// One guard at a time in a program; it hands the signals back as it found
// them when it goes.
class MonkeyGuard {
 public:
  // Far longer than any step takes, even under the sanitizers on a busy machine.
  static constexpr std::chrono::seconds kHangSeconds{60};
  static constexpr int kExitHung = 4;
  // The step number that stands for "after the last step" (quitting, and
  // loading the saves again).
  static constexpr int kAfterSteps = -1;

  // `replay` is the command line that replays the run, without the
  // "--monkey SEED:STEPS" that the guard adds.
  MonkeyGuard(std::uint64_t seed, int steps, std::string replay);
  ~MonkeyGuard();
  MonkeyGuard(const MonkeyGuard&) = delete;
  MonkeyGuard& operator=(const MonkeyGuard&) = delete;

  // The step now running (1-based, or kAfterSteps); the watchdog counts
  // each call as progress.
  void enterStep(int step);

 private:
  void watch();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watchdog_;
};

}  // namespace castaway
