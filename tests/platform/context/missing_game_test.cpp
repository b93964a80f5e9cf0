/*
 * Checks what game() does with and without an installed game. Normally a handler throws
 * MissingGame with the running test's name; with the handler set to null, game() supplies a
 * fallback whose clock is a SystemClock.
 */
#include "support/missing_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/context/game_context.h"
#include "platform/core/clock.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

TEST(MissingGameTest, ATestThatForgetsItsFreshGameFailsByName) {
  EXPECT_THAT([] { (void)game(); },
              ThrowsMessage<testing::MissingGame>(
                  HasSubstr("MissingGameTest.ATestThatForgetsItsFreshGameFailsByName reached the "
                            "current game with none installed")));
}

TEST(MissingGameTest, AnInstalledGameIsReachedAsUsual) {
  testing::FreshGame fresh;
  EXPECT_EQ(&game(), &fresh.context());
  EXPECT_EQ(&game().clock(), &fresh.clock());
}

// Undoes a change of the missing-game handler when it leaves scope.
class HandlerGuard {
 public:
  explicit HandlerGuard(MissingGameHandler handler) { setMissingGameHandler(handler); }
  // Installs the refusing handler again instead of a remembered one, so tests that run later still
  // fail when they lack a game.
  ~HandlerGuard() { testing::refuseMissingGame(); }
  HandlerGuard(const HandlerGuard&) = delete;
  HandlerGuard& operator=(const HandlerGuard&) = delete;
};

TEST(MissingGameTest, WithoutAHandlerAThreadFallsBackOnAGameWithTheDeviceClock) {
  const HandlerGuard guard(nullptr);
  bool deviceClock = false;
  // On a thread of its own, whose fallback game goes with it.
  std::thread([&] {
    // The flag is read only after join(), so a plain bool is enough.
    deviceClock = dynamic_cast<const SystemClock*>(&game().clock()) != nullptr;
  }).join();
  EXPECT_TRUE(deviceClock);
}

}  // namespace
}  // namespace castaway
