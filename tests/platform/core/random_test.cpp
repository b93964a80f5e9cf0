#include "platform/core/random.h"

#include <gtest/gtest.h>

namespace castaway {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIsHalfOpenAndEmptyRangeYieldsLowerEnd) {
  Random r(7);
  for (int i = 0; i < 10000; ++i) {
    const int v = r.range(-7, 7);
    ASSERT_GE(v, -7);
    ASSERT_LT(v, 7);
  }
  EXPECT_EQ(r.range(0, 0), 0);
  EXPECT_EQ(r.range(5, 5), 5);
}

TEST(Random, EmptyIntegerRangeStillDraws) {
  Random a(9), b(9);
  (void)a.range(0, 0);
  (void)b.next();
  EXPECT_EQ(a.next(), b.next());
}

TEST(Random, FloatStaysInClosedRange) {
  Random r(3);
  for (int i = 0; i < 100000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float w = r.range(0.05f, 0.15f);
    ASSERT_GE(w, 0.05f);
    ASSERT_LE(w, 0.15f);
  }
}

// Each of the 15 values of [0, 15) should come out about 1/15 of the time.
// With 150000 draws the standard deviation of a count is about 97; a bound
// of 800 (over 8 sigma) cannot fail by chance in practice.
TEST(Random, IntegerRangeIsUniform) {
  Random r(11);
  int counts[15] = {};
  for (int i = 0; i < 150000; ++i) ++counts[r.range(0, 15)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 800);
}

}  // namespace
}  // namespace castaway
