/*
 * Checks the easing curves both as plain functions and through applyEase, which picks one by its
 * Ease value. A table covers fixed points; the other tests cover exact end values, overshoot and
 * out-of-range progress.
 */
#include "platform/time/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace castaway {
namespace {

// Each curve at its start, middle and end. The middle values:
//   cubic out  1 - 0.5^3                            = 0.875
//   back out   1 + 2.70158 * (-0.125) + 1.70158 * 0.25 = 1.0876975
struct CurvePoint {
  Ease ease;
  // Kept beside the enum value so each row also proves that applyEase picks the matching function.
  float (*curve)(float);
  float t;
  float expected;
};

constexpr CurvePoint kPoints[] = {
    {Ease::linear, easeLinear, 0.0f, 0.0f},       {Ease::linear, easeLinear, 0.5f, 0.5f},
    {Ease::linear, easeLinear, 1.0f, 1.0f},       {Ease::outCubic, easeOutCubic, 0.0f, 0.0f},
    {Ease::outCubic, easeOutCubic, 0.5f, 0.875f}, {Ease::outCubic, easeOutCubic, 1.0f, 1.0f},
    {Ease::outBack, easeOutBack, 0.0f, 0.0f},     {Ease::outBack, easeOutBack, 0.5f, 1.0876975f},
    {Ease::outBack, easeOutBack, 1.0f, 1.0f},
};

TEST(Easing, CurvesAtStartMiddleAndEnd) {
  for (const CurvePoint& p : kPoints) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " at " << p.t);
    EXPECT_NEAR(p.curve(p.t), p.expected, 1e-6f);
    EXPECT_NEAR(applyEase(p.ease, p.t), p.expected, 1e-6f);
  }
}

// The last frame of a tween must land on its end value exactly.
TEST(Easing, EveryCurveEndsExactlyOnOne) {
  // Compares exactly, since a tolerance would hide a tween stopping just short of its target.
  for (Ease e : {Ease::linear, Ease::outCubic, Ease::outBack}) EXPECT_EQ(applyEase(e, 1.0f), 1.0f);
}

TEST(Easing, BackOvershootsByAboutTenPercentThenSettles) {
  float peak = 0.0f;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, easeOutBack(i / 1000.0f));
  // By the back out formula above, the peak is near t = 0.58 at about 1.1; steps of 0.001 come
  // close enough to find it.
  EXPECT_NEAR(peak, 1.1f, 0.002f);
  EXPECT_GT(easeOutBack(0.95f), 1.0f);
}

TEST(Easing, ProgressOutsideTheRangeIsClamped) {
  for (Ease e : {Ease::linear, Ease::outCubic, Ease::outBack}) {
    EXPECT_EQ(applyEase(e, -0.5f), 0.0f);
    EXPECT_EQ(applyEase(e, 2.0f), 1.0f);
    // NaN fails every ordered comparison, so it needs its own check; it must count as the start.
    EXPECT_EQ(applyEase(e, std::nanf("")), 0.0f);
  }
}

}  // namespace
}  // namespace castaway
