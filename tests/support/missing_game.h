#pragma once

#include <stdexcept>

namespace castaway::testing {

// Thrown when a test reaches the current game with none installed; the test
// fails with its message instead of running on the device clock.
class MissingGame : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Makes every later use of game() on a thread with no game installed throw
// MissingGame, naming the running test. The test programs' main() calls it
// before the first test.
void refuseMissingGame();

}  // namespace castaway::testing
