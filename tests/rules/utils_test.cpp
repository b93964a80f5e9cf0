/*
 * Checks the weighted pick, the chance roll and the two float conversions that the rules use. For
 * the pick, the index is only half of the contract: it must also take the same draws from the
 * game's random source, or every later roll of a seeded game would shift. The tests therefore copy
 * the source before a call and compare it afterwards, either by counting draws or against a plain
 * reference pick run on the copy.
 */
#include "rules/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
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
    // A copy, not a reference, so that it stays at the state before the pick and the draws can be
    // counted from it.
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
  // The cast is sound only because the weights have a positive total: a result of -1 would become
  // a huge index.
  for (int i = 0; i < kTrials; ++i) ++seen[static_cast<std::size_t>(Utils::rollWeight(weights))];
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FREQUENCY(seen[i], kTrials, static_cast<double>(weights[i]) / 6.0);
  }
}

// The weighted pick exactly as the rules describe it: r from [0, total),
// then the first index with lower <= r < upper.
template <class Weights>
std::int32_t referencePick(Random& random, const Weights& ary) {
  if (ary.empty()) {
    random.range(0, 0);
    return -1;
  }
  // Summed in 64 bits, as two weights of INT32_MAX already overflow 32.
  std::int64_t total = 0;
  for (const std::int32_t w : ary) total += w;
  const std::int32_t r =
      random.range(0, static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
  std::int64_t lower = 0;
  for (std::size_t i = 0; i < ary.size(); ++i) {
    const std::int64_t upper = lower + ary[i];
    // A zero or negative weight gives an empty interval and is never picked, but a negative one
    // still moves the bounds. For {5, -3, 4} the total is 6: r from 0 to 4 picks index 0, and r =
    // 5 picks index 2, whose interval is 2 to 6.
    if (lower <= r && r < upper) return static_cast<std::int32_t>(i);
    lower = upper;
  }
  return -1;
}

// Whether two random sources will give the same words from here on.
bool sameState(Random a, Random b) {
  // The parameters are copies, so the comparison uses up no draws of the caller's sources.
  for (int i = 0; i < 4; ++i) {
    if (a.next() != b.next()) return false;
  }
  return true;
}

// Both forms of the pick (fixed size and span) give the reference's index
// and leave the game's random source where the reference leaves its copy,
// for many random states, on weights the rules make and on ones they never do.
template <std::size_t N>
void expectPicksLikeTheReference(const std::array<std::int32_t, N>& ary, Random& source) {
  for (int i = 0; i < 2000; ++i) {
    const Random start = source;
    Random reference = start;
    const std::int32_t expected = referencePick(reference, ary);
    ASSERT_EQ(Utils::rollWeight(ary), expected) << "draw " << i << ", weight 0 is " << ary[0];
    ASSERT_TRUE(sameState(source, reference));
    // Rewinds the source so that the span form starts from the same state as the fixed-size form.
    // Its draw then leaves the source advanced, which gives the next round a new state.
    source = start;
    ASSERT_EQ(Utils::rollWeight(std::span<const std::int32_t>(ary)), expected);
    ASSERT_TRUE(sameState(source, reference));
  }
}

TEST_F(RulesTest, RollWeightPicksAsTheReferenceOnAnyWeights) {
  // This has to be the game's own source, since rollWeight draws from it and takes no source as an
  // argument.
  Random& source = fresh.random();
  constexpr std::int32_t kMax = INT32_MAX;
  constexpr std::int32_t kMin = INT32_MIN;
  expectPicksLikeTheReference<3>({25, 50, 25}, source);
  expectPicksLikeTheReference<3>({45, 10, 45}, source);
  expectPicksLikeTheReference<3>({0, 7, 0}, source);
  expectPicksLikeTheReference<3>({0, 0, 0}, source);
  expectPicksLikeTheReference<3>({5, -3, 4}, source);
  expectPicksLikeTheReference<3>({-5, 20, 1}, source);
  // The total is capped at INT32_MAX, so r always falls within the first weight and the pick is
  // always 0.
  expectPicksLikeTheReference<3>({kMax, kMax, 3}, source);
  // The sum -4294967287 wraps to 9 in the reference's cast, and as the bounds only lie at or below
  // zero, the pick is -1.
  expectPicksLikeTheReference<3>({kMin, kMin, 9}, source);
  expectPicksLikeTheReference<1>({1}, source);
  expectPicksLikeTheReference<12>({168, 97, 65, 48, 32, 5, 29, 29, 5, 5, 5, 12}, source);
  expectPicksLikeTheReference<12>({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, source);
  expectPicksLikeTheReference<12>({171, 97, 65, 48, 32, 0, 28, 28, 5, 5, 5, 0}, source);
  expectPicksLikeTheReference<12>({168, -97, 65, 48, 32, 5, -29, 29, 5, 5, 5, 12}, source);
}

TEST(NumberConversionTest, TruncatesTowardZeroAndRoundsHalvesToEven) {
  struct Case {
    float value;
    std::int32_t truncated;
    std::int32_t rounded;
  };
  // 2.5 and 3.5 tell rounding to even from rounding up: they give 2 and 4. 18.0000008f is stored
  // as exactly 18, because floats of that size lie about 0.0000019 apart.
  const Case cases[] = {{8.97f, 8, 9},         {-2.5f, -2, -2}, {2.5f, 2, 2},    {3.5f, 3, 4},
                        {18.0000008f, 18, 18}, {4.4f, 4, 4},    {-3.5f, -3, -4}, {0.0f, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(truncToInt(c.value), c.truncated) << c.value;
    EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
  }
  // Values beyond int32 stop at its ends and NaN gives 0, where a plain cast would be undefined
  // behaviour.
  EXPECT_EQ(truncToInt(1e20f), INT32_MAX);
  EXPECT_EQ(truncToInt(-1e20f), INT32_MIN);
  EXPECT_EQ(truncToInt(std::nanf("")), 0);
}

}  // namespace
}  // namespace castaway
