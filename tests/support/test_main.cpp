#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/missing_game.h"

// The main() of every test program: GoogleTest as usual, and no test may
// fall back on a game with the device clock.
int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  castaway::testing::refuseMissingGame();
  return RUN_ALL_TESTS();
}
