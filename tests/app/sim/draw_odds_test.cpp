/*
 * Compares the card odds that measureDraws states with the counts it gets by drawing, and pins the
 * stated odds for a plain run, a talent and a gear level. Tests that look only at the stated odds
 * ask for a single draw, since those odds do not depend on how many cards are drawn.
 */
#include "app/sim/lib/draw_odds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "quiet_log.h"
#include "support/fresh_game.h"

namespace castaway::sim {
namespace {

class DrawOdds : public ::testing::Test {
 protected:
  // Declared before game_, so it is built first and destroyed last: the log is silent while the
  // game is set up and torn down.
  testing::QuietLog quiet_;
  castaway::testing::FreshGame game_{9};
};

TEST_F(DrawOdds, ObservedFollowsExpected) {
  DrawsOptions o;
  o.draws = 400'000;
  o.seed = 12345;
  const DrawsReport r = measureDraws(o);
  std::int64_t total = 0;
  for (const CardOdds& c : r.cards) {
    total += c.count;
    // Each count is binomial; 6 standard deviations is a bound that a correct
    // draw crosses about once in 500 million checks.
    const double p = c.expected / 100.0;
    // In percentage points, like the odds. A 1% card over 400,000 draws has a sigma of about
    // 0.016, so it may stray by about 0.094.
    const double sigma = std::sqrt(p * (1.0 - p) / static_cast<double>(o.draws)) * 100.0;
    EXPECT_NEAR(r.observed(c.id), c.expected, 6.0 * sigma) << cardName(c.id);
  }
  // Topped up before each draw: every draw happened.
  EXPECT_EQ(total, o.draws);
}

TEST_F(DrawOdds, NoTalentsNoGearGivesTheBaseTable) {
  DrawsOptions o;
  o.draws = 1;
  const DrawsReport r = measureDraws(o);
  const char* expected[kCardCount] = {"33.60%", "19.40%", "13.00%", "9.60%", "6.40%", "1.00%",
                                      "5.80%",  "5.80%",  "1.00%",  "1.00%", "1.00%", "2.40%"};
  for (int id = 0; id < kCardCount; ++id) {
    EXPECT_EQ(r.cards[static_cast<std::size_t>(id)].expectedText, expected[id]);
    EXPECT_EQ(r.cards[static_cast<std::size_t>(id)].id, id);
  }
}

TEST_F(DrawOdds, TalentsAndGearMoveTheWeights) {
  DrawsOptions o;
  o.draws = 1;
  o.talents = {"good lucky"};
  DrawsReport r = measureDraws(o);
  // The talent's 0.6 points for SSR come out of card 0, which drops from 33.60% to 33.00%.
  EXPECT_EQ(r.cards[5].expectedText, "1.60%");
  EXPECT_EQ(r.cards[0].expectedText, "33.00%");

  // Talents are cleared so that the gear is measured alone.
  o.talents.clear();
  o.gear.ssr = 15;  // +17
  r = measureDraws(o);
  EXPECT_EQ(r.cards[5].expectedText, "4.40%");
}

TEST_F(DrawOdds, SameSeedSameCounts) {
  DrawsOptions o;
  o.draws = 20'000;
  o.seed = 3;
  const DrawsReport a = measureDraws(o);
  const DrawsReport b = measureDraws(o);
  for (int id = 0; id < kCardCount; ++id) {
    EXPECT_EQ(a.cards[static_cast<std::size_t>(id)].count,
              b.cards[static_cast<std::size_t>(id)].count);
  }
}

}  // namespace
}  // namespace castaway::sim
