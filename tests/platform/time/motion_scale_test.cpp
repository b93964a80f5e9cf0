#include "platform/time/motion_scale.h"

#include <gtest/gtest.h>

#include "platform/time/tween_presets.h"
#include "platform/time/tween_runner.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

// Reduced motion shortens the moves and scale-ins the presets make, and
// leaves fades (which carry no motion) and games without the setting alone.
TEST(MotionScale, ReducedMotionShortensMovesAndScaleInsOnly) {
  testing::FreshGame fresh;
  EXPECT_DOUBLE_EQ(motionScale(), 1.0);
  EXPECT_DOUBLE_EQ(localMove({}, {}, {0, 805}, 0.5).duration, 0.5);
  setReducedMotion(true);
  EXPECT_DOUBLE_EQ(motionScale(), kReducedMotionScale);
  EXPECT_DOUBLE_EQ(localMove({}, {}, {0, 805}, 0.5).duration, 0.5 * kReducedMotionScale);
  EXPECT_DOUBLE_EQ(scaleFrom({}, {}, {0.5f, 0.5f}, 0.3).duration, 0.3 * kReducedMotionScale);
  EXPECT_DOUBLE_EQ(scaleFrom({}, {}, {0.5f, 0.5f}, {1, 1}, 0.3).duration,
                   0.3 * kReducedMotionScale);
  EXPECT_DOUBLE_EQ(fadeAlpha({}, {}, 1.0f, 0.5).duration, 0.5);
  EXPECT_DOUBLE_EQ(fadeVolume({}, {}, 1.0f, 0.5).duration, 0.5);
  setReducedMotion(false);
  EXPECT_DOUBLE_EQ(scaledMotion(0.5), 0.5);

  setReducedMotion(true);
  testing::FreshGame other;  // another game has its own setting
  EXPECT_FALSE(reducedMotion());
}

}  // namespace
}  // namespace castaway
