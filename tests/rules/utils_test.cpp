#include "rules/utils.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rules_fixture.h"

namespace castaway {
namespace {

using testing::RulesTest;

TEST_F(RulesTest, RollWeightNeverPicksAZeroWeight) {
  const std::array<std::int32_t, 3> weights = {0, 0, 5};
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Utils::rollWeight(weights), 2);
}

TEST_F(RulesTest, RollWeightGivesNothingForNoWeightButStillDraws) {
  const std::array<std::int32_t, 2> zeros = {0, 0};
  const std::vector<std::int32_t> empty;
  for (const std::span<const std::int32_t> ary :
       {std::span<const std::int32_t>(zeros), std::span<const std::int32_t>(empty)}) {
    const Random before = fresh.random();
    EXPECT_EQ(Utils::rollWeight(ary), -1);
    EXPECT_EQ(drawsSince(before, fresh.random()), 1) << "size " << ary.size();
  }
}

TEST_F(RulesTest, RollIsStrictAtBothEnds) {
  for (int i = 0; i < 10000; ++i) {
    ASSERT_FALSE(Utils::roll(0.0f));
    ASSERT_FALSE(Utils::roll(-0.5f));
    ASSERT_TRUE(Utils::roll(1.5f));
  }
}

TEST_F(RulesTest, RollWeightFollowsTheWeights) {
  // 120000 picks over weights 1:2:3; each share within six sigma.
  const std::array<std::int32_t, 3> weights = {1, 2, 3};
  std::array<int, 3> seen{};
  constexpr int kTrials = 120000;
  for (int i = 0; i < kTrials; ++i) ++seen[static_cast<std::size_t>(Utils::rollWeight(weights))];
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FREQUENCY(seen[i], kTrials, static_cast<double>(weights[i]) / 6.0);
  }
}

TEST(NumberConversionTest, TruncatesTowardZeroAndRoundsHalvesToEven) {
  struct Case {
    float value;
    std::int32_t truncated;
    std::int32_t rounded;
  };
  const Case cases[] = {{8.97f, 8, 9},         {-2.5f, -2, -2}, {2.5f, 2, 2},    {3.5f, 3, 4},
                        {18.0000008f, 18, 18}, {4.4f, 4, 4},    {-3.5f, -3, -4}, {0.0f, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(truncToInt(c.value), c.truncated) << c.value;
    EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
  }
  EXPECT_EQ(truncToInt(1e20f), INT32_MAX);
  EXPECT_EQ(truncToInt(-1e20f), INT32_MIN);
  EXPECT_EQ(truncToInt(std::nanf("")), 0);
}

}  // namespace
}  // namespace castaway
