/*
 * Pins down the decisions of the cautious and greedy strategies in three tables: care, market
 * moves and draws. Each case starts from the Situation of calm() and alters it through Tweak
 * functions, which all() chains and with() applies. The parameterized tests hand the result to
 * care(), market() or draw() and compare the answer with the expected one. A last test looks the
 * strategies up by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/sim/lib/cautious_strategy.h"
#include "app/sim/lib/greedy_strategy.h"
#include "app/sim/lib/strategy_registry.h"

namespace castaway::sim {
namespace {

// Test names from the case's description: letters and digits only.
template <class Info>
std::string caseName(const Info& info) {
  // Each word gets a capital and everything but letters and digits drops out: "cautious: eats at
  // 91, when the best meal still fits" at index 4 becomes
  // CautiousEatsAt91WhenTheBestMealStillFits_4.
  std::string name;
  bool upper = true;
  for (const char c : info.param.what) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      upper = true;
      continue;
    }
    name += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  // The index keeps names unique even when two descriptions shrink to the same letters, since
  // GoogleTest refuses duplicates.
  return name + "_" + std::to_string(info.index);
}

// A healthy castaway with full needs, 100 money, nothing held, no deals and
// every price at its base.
Situation calm() {
  Situation s;
  // One price for each supply, at the slot that price() computes as the id minus FIRST_SUPPLY.
  s.basePrice = {30, 30, 20, 20, 20, 15};
  s.price = s.basePrice;
  s.money = 100;
  return s;
}

using Tweak = std::function<void(Situation&)>;

// Works on a fresh calm() each time, so no case sees the changes of another.
Situation with(const Tweak& tweak) {
  Situation s = calm();
  tweak(s);
  return s;
}

// Sets the count rather than adding to it: a second hold() of the same card replaces the first.
// The lambda copies its arguments because it runs long after this call has returned.
Tweak hold(int id, int n) {
  return [=](Situation& s) { s.held[static_cast<std::size_t>(id)] = n; };
}
Tweak all(std::initializer_list<Tweak> list) {
  // A copy: the list's own array does not outlive this call.
  return [tweaks = std::vector<Tweak>(list)](Situation& s) {
    for (const Tweak& t : tweaks) t(s);
  };
}
// A deal gives the supply for count cards of the rank. Each one takes the next free slot, so the
// order inside all() numbers the deals: the second offer() is the one MarketMove::trade(1) names.
// Nothing here checks that a slot is left.
Tweak offer(int supply, int rank, int count) {
  return [=](Situation& s) {
    s.offers[static_cast<std::size_t>(s.offerCount++)] = {supply, rank, count};
  };
}
Tweak price(int supply, int p) {
  return [=](Situation& s) { s.price[static_cast<std::size_t>(supply - card::FIRST_SUPPLY)] = p; };
}
Tweak sick(Sickness k) {
  return [=](Situation& s) { s.sickness = k; };
}
// Sets the mood along with the mind so that the two agree: 29 is crazy, 30 to 59 depress, 60 and
// up normal. A case that changed the mind alone would keep the mood of calm().
Tweak needs(int hp, int water, int mind) {
  return [=](Situation& s) {
    s.hp = hp;
    s.water = water;
    s.mind = mind;
    s.mood = mind < 30 ? Mood::crazy : mind < 60 ? Mood::depress : Mood::normal;
  };
}
// The last day is fixed at 20, so day 19 is the last on which a strategy can still wait.
Tweak tradeRunOnDay(int day) {
  return [=](Situation& s) {
    s.mode = SimMode::trade;
    s.day = day;
    s.lastDay = 20;
  };
}

// The tables keep plain pointers to these two, so they must live as long as the tests. Being const
// and shared, they can only be asked through const methods.
const CautiousStrategy kCautious;
const GreedyStrategy kGreedy;

struct CareCase {
  // Serves as the failure message and, through caseName, as the test name; caseName reads a member
  // called what, so every case struct needs one.
  std::string what;
  const Strategy* strategy;
  Tweak situation;
  Care expected;
};

class CareDecisions : public ::testing::TestWithParam<CareCase> {};

TEST_P(CareDecisions, Table) {
  const CareCase& c = GetParam();
  EXPECT_EQ(c.strategy->care(with(c.situation)), c.expected) << c.what;
}

// Many cases sit in pairs on either side of a threshold. The cautious strategy eats at hp 91 but
// not at 92, while the greedy one eats at 30 but not at 31. Order is tested by making two needs
// urgent at once: fever with hp 40 must give treat, and hp and water both at 50 must give eat. A
// need without the matching card gives none.
INSTANTIATE_TEST_SUITE_P(
    Strategies, CareDecisions,
    ::testing::Values(
        CareCase{"cautious: nothing to do when all is well", &kCautious, hold(card::FOOD, 3),
                 Care::none},
        CareCase{"cautious: treats before it eats", &kCautious,
                 all({sick(Sickness::fever), hold(card::ANTIBIOTIC, 1), hold(card::FOOD, 1),
                      needs(40, 100, 100)}),
                 Care::treat},
        CareCase{"cautious: the wrong cure does not treat", &kCautious,
                 all({sick(Sickness::scurvy), hold(card::ANTIBIOTIC, 1)}), Care::none},
        CareCase{"cautious: infection needs the anti-infective", &kCautious,
                 all({sick(Sickness::infected), hold(card::ANTI_INFECTIVE, 1)}), Care::treat},
        CareCase{"cautious: eats at 91, when the best meal still fits", &kCautious,
                 all({needs(91, 100, 100), hold(card::FOOD, 1)}), Care::eat},
        CareCase{"cautious: does not eat at 92", &kCautious,
                 all({needs(92, 100, 100), hold(card::FOOD, 1)}), Care::none},
        CareCase{"cautious: hungry without food", &kCautious, needs(20, 100, 100), Care::none},
        CareCase{"cautious: drinks at 90", &kCautious,
                 all({needs(100, 90, 100), hold(card::WATER, 2)}), Care::drink},
        CareCase{"cautious: calms at 90", &kCautious,
                 all({needs(100, 100, 90), hold(card::TRANQUILIZER, 1)}), Care::calm},
        CareCase{"cautious: food before water", &kCautious,
                 all({needs(50, 50, 100), hold(card::FOOD, 1), hold(card::WATER, 1)}), Care::eat},
        CareCase{"greedy: eats only when low", &kGreedy,
                 all({needs(31, 100, 100), hold(card::FOOD, 5)}), Care::none},
        CareCase{"greedy: eats at 30", &kGreedy, all({needs(30, 100, 100), hold(card::FOOD, 1)}),
                 Care::eat},
        CareCase{"greedy: drinks at 30", &kGreedy, all({needs(100, 30, 100), hold(card::WATER, 1)}),
                 Care::drink},
        CareCase{"greedy: leaves a depressed mind alone", &kGreedy,
                 all({needs(100, 100, 40), hold(card::TRANQUILIZER, 1)}), Care::none},
        CareCase{"greedy: calms a mad one", &kGreedy,
                 all({needs(100, 100, 29), hold(card::TRANQUILIZER, 1)}), Care::calm},
        CareCase{"greedy: treats when it can", &kGreedy,
                 all({sick(Sickness::scurvy), hold(card::VITAMIN, 1)}), Care::treat}),
    [](const auto& info) { return caseName(info); });

struct MarketCase {
  std::string what;
  const Strategy* strategy;
  Tweak situation;
  MarketMove expected;
};

class MarketDecisions : public ::testing::TestWithParam<MarketCase> {};

TEST_P(MarketDecisions, Table) {
  const MarketCase& c = GetParam();
  EXPECT_EQ(c.strategy->market(with(c.situation)), c.expected) << c.what;
}

// The cautious strategy keeps a reserve: 3 food, 2 tranquilizers and 1 vitamin stay, but a fourth
// food sells at 31, over its base of 30. Nine food at 29 wait for a better price. When stocked it
// still takes a vitamin deal at the base price of 20, but not at 19. A trade run drops the
// reserve, and its last day drops the price limit too: water at 3 is kept on day 19 and sold on
// day 20. The greedy strategy ignores price and holds back one food and one water.
INSTANTIATE_TEST_SUITE_P(
    Strategies, MarketDecisions,
    ::testing::Values(
        MarketCase{"cautious: trades for what is short", &kCautious,
                   all({offer(card::FOOD, card::C, 15), hold(card::C, 15), price(card::FOOD, 2)}),
                   MarketMove::trade(0)},
        MarketCase{"cautious: one card short of the deal", &kCautious,
                   all({offer(card::FOOD, card::C, 15), hold(card::C, 14)}), MarketMove::leave()},
        MarketCase{"cautious: the second deal when only it is affordable", &kCautious,
                   all({offer(card::WATER, card::B, 12), offer(card::FOOD, card::SR, 3),
                        hold(card::SR, 3)}),
                   MarketMove::trade(1)},
        MarketCase{"cautious: stocked, and the card sells below its base", &kCautious,
                   all({offer(card::VITAMIN, card::SR, 3), hold(card::SR, 5),
                        hold(card::VITAMIN, 1), price(card::VITAMIN, 19)}),
                   MarketMove::leave()},
        MarketCase{
            "cautious: stocked, but it sells at its base", &kCautious,
            all({offer(card::VITAMIN, card::SR, 3), hold(card::SR, 5), hold(card::VITAMIN, 1)}),
            MarketMove::trade(0)},
        MarketCase{"cautious: sells surplus food at a fair price", &kCautious,
                   all({hold(card::FOOD, 4), price(card::FOOD, 31)}), MarketMove::sell(card::FOOD)},
        MarketCase{"cautious: keeps its reserve", &kCautious,
                   all({hold(card::FOOD, 3), hold(card::TRANQUILIZER, 2), hold(card::VITAMIN, 1)}),
                   MarketMove::leave()},
        MarketCase{"cautious: waits for a better price", &kCautious,
                   all({hold(card::FOOD, 9), price(card::FOOD, 29)}), MarketMove::leave()},
        MarketCase{"cautious: a trade run keeps nothing back", &kCautious,
                   all({tradeRunOnDay(5), hold(card::WATER, 1)}), MarketMove::sell(card::WATER)},
        MarketCase{"cautious: a trade run waits before its last day", &kCautious,
                   all({tradeRunOnDay(19), hold(card::WATER, 1), price(card::WATER, 3)}),
                   MarketMove::leave()},
        MarketCase{"cautious: sells everything on the last trade day", &kCautious,
                   all({tradeRunOnDay(20), hold(card::WATER, 1), price(card::WATER, 3)}),
                   MarketMove::sell(card::WATER)},
        MarketCase{"greedy: takes any deal it can pay", &kGreedy,
                   all({offer(card::FOOD, card::A, 9), hold(card::A, 9), hold(card::FOOD, 8)}),
                   MarketMove::trade(0)},
        MarketCase{"greedy: sells beyond one food at any price", &kGreedy,
                   all({hold(card::FOOD, 2), price(card::FOOD, 2)}), MarketMove::sell(card::FOOD)},
        MarketCase{"greedy: keeps one food and one water", &kGreedy,
                   all({hold(card::FOOD, 1), hold(card::WATER, 1)}), MarketMove::leave()},
        MarketCase{"greedy: sells its cures too", &kGreedy, hold(card::ANTIBIOTIC, 1),
                   MarketMove::sell(card::ANTIBIOTIC)}),
    [](const auto& info) { return caseName(info); });

struct DrawCase {
  std::string what;
  const Strategy* strategy;
  Tweak situation;
  bool expected;
};

class DrawDecisions : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawDecisions, Table) {
  const DrawCase& c = GetParam();
  EXPECT_EQ(c.strategy->draw(with(c.situation)), c.expected) << c.what;
}

// Replaces the 100 that calm() gives; the cases that change only needs keep that 100, so money
// does not decide them.
Tweak money(int m) {
  return [=](Situation& s) { s.money = m; };
}

// A draw takes at least 10 money for either strategy. The cautious one also needs a mind of 45, or
// 47 when infected, so 46 is enough in health but not with an infection. The greedy one draws even
// at mind 5.
INSTANTIATE_TEST_SUITE_P(
    Strategies, DrawDecisions,
    ::testing::Values(DrawCase{"cautious: money and a sound mind", &kCautious, money(10), true},
                      DrawCase{"cautious: 9 money buys no draw", &kCautious, money(9), false},
                      DrawCase{"cautious: mind 45 can take the worst card", &kCautious,
                               needs(100, 100, 45), true},
                      DrawCase{"cautious: mind 44 cannot", &kCautious, needs(100, 100, 44), false},
                      DrawCase{"cautious: infection hits harder", &kCautious,
                               all({needs(100, 100, 46), sick(Sickness::infected)}), false},
                      DrawCase{"cautious: infected at 47 still draws", &kCautious,
                               all({needs(100, 100, 47), sick(Sickness::infected)}), true},
                      DrawCase{"greedy: draws while mad", &kGreedy, needs(100, 100, 5), true},
                      DrawCase{"greedy: but not without money", &kGreedy, money(9), false}),
    [](const auto& info) { return caseName(info); });

// Names match exactly, capitals included, and an unknown one gives a null pointer. A newly
// registered strategy also changes the list text expected at the end.
TEST(StrategyRegistry, KnowsEachStrategyByItsName) {
  for (const std::string_view name : {"cautious", "greedy"}) {
    ASSERT_TRUE(isStrategyName(name));
    const auto strategy = makeStrategy(name);
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->name(), name);
  }
  EXPECT_FALSE(isStrategyName("Cautious"));
  EXPECT_EQ(makeStrategy("bold"), nullptr);
  EXPECT_EQ(strategyNameList(), "cautious, greedy");
}

}  // namespace
}  // namespace castaway::sim
