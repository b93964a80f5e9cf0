/*
 * Turns a lookup of the current game with none installed into a MissingGame exception, whose
 * message opens with the running test's suite and name.
 */
#include "support/missing_game.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/context/game_context.h"

namespace castaway::testing {

namespace {

[[noreturn]] void failMissingGame() {
  std::string test = "a test";
  // Null outside a running test, so the message then keeps "a test".
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    test = std::string(info->test_suite_name()) + "." + info->name();
  }
  throw MissingGame(test +
                    " reached the current game with none installed; a test with game state "
                    "starts with a testing::FreshGame (support/fresh_game.h) or a ScopedGame");
}

}  // namespace

void refuseMissingGame() {
  setMissingGameHandler(&failMissingGame);
}

}  // namespace castaway::testing
