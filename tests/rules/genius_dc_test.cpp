/*
 * Checks the talent set of a run in the two ways it can be built: from a given list of names, and
 * by a random roll when no list is passed. Loaded sets are compared field by field with a Totals
 * value through expectTotals. Rolled sets cannot be known ahead, so one test reloads the rolled
 * names and compares the results, and another counts many rolls against the slots of
 * GeniusDc::POOL.
 */
#include "rules/genius_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;

// The totals of a set, compared field by field.
struct Totals {
  // The defaults are the totals of an empty list, so a case needs to write just the fields its
  // talents move.
  std::int32_t hpcost = 0;
  float sickNum = 0.0f;
  std::int32_t foodChance = 0;
  std::int32_t waterChance = 0;
  std::int32_t medicChance = 0;
  std::int32_t ssrChance = 0;
  std::int32_t surviveCardChance = 0;
  // Rests at 1 where the other numbers rest at 0; "trade hard" moves it to 1.2 and "trade easy" to
  // 0.8.
  float tradeCardNum = 1.0f;
  std::int32_t watercost = 0;
  std::int32_t moneyBonus = 0;
  float mindChance = 0.0f;
  bool isBussinessMan = false;
  bool isGambler = false;
  bool isCollector = false;
};

// Compares without stopping at the first difference, so one run shows each field that is off, with
// `what` naming the set. The floats are compared exactly: an expected value must come from the
// same float arithmetic as the real one, hence 1.0f + 0.2f in the cases and not 1.2f.
void expectTotals(const GeniusDc& g, const Totals& t, std::string_view what) {
  EXPECT_EQ(g.hpcost, t.hpcost) << what;
  EXPECT_EQ(g.sickNum, t.sickNum) << what;
  EXPECT_EQ(g.foodChance, t.foodChance) << what;
  EXPECT_EQ(g.waterChance, t.waterChance) << what;
  EXPECT_EQ(g.medicChance, t.medicChance) << what;
  EXPECT_EQ(g.ssrChance, t.ssrChance) << what;
  EXPECT_EQ(g.surviveCardChance, t.surviveCardChance) << what;
  EXPECT_EQ(g.tradeCardNum, t.tradeCardNum) << what;
  EXPECT_EQ(g.watercost, t.watercost) << what;
  EXPECT_EQ(g.moneyBonus, t.moneyBonus) << what;
  EXPECT_EQ(g.mindChance, t.mindChance) << what;
  EXPECT_EQ(g.isBussinessMan, t.isBussinessMan) << what;
  EXPECT_EQ(g.isGambler, t.isGambler) << what;
  EXPECT_EQ(g.isCollector, t.isCollector) << what;
}

TEST(GeniusDcTest, EachTalentMovesItsTotals) {
  struct Case {
    std::string_view name;
    Totals totals;
  };
  // Makes a case's totals by letting the lambda change a default Totals. For "ninja" that leaves
  // hpcost and watercost at -2 and the rest at rest, so a talent that also moved an unrelated
  // field would fail.
  auto with = [](auto set) {
    Totals t;
    set(t);
    return t;
  };
  // Opposite talents are not mirror images, so each needs its own row: "hate food" takes 10 where
  // "like food" gives 8, and "weak body" adds 0.05 where "strong" takes 0.03.
  const Case cases[] = {
      {"fat", with([](Totals& t) { t.hpcost = 3; })},
      {"weak body", with([](Totals& t) { t.sickNum = 0.05f; })},
      {"hate food", with([](Totals& t) { t.foodChance = -10; })},
      {"more sweat", with([](Totals& t) { t.watercost = 3; })},
      {"trade hard", with([](Totals& t) { t.tradeCardNum = 1.0f + 0.2f; })},
      {"born desert", with([](Totals& t) { t.waterChance = -5, t.watercost = -2; })},
      {"medic hate", with([](Totals& t) { t.medicChance = -5; })},
      {"otaku", with([](Totals& t) { t.surviveCardChance = -4; })},
      {"bad lucky", with([](Totals& t) { t.ssrChance = -3; })},
      {"weak mind", with([](Totals& t) { t.mindChance = 0.2f; })},
      {"ninja", with([](Totals& t) { t.hpcost = -2, t.watercost = -2; })},
      {"strong", with([](Totals& t) { t.sickNum = -0.03f; })},
      {"like food", with([](Totals& t) { t.foodChance = 8; })},
      {"sweat less", with([](Totals& t) { t.watercost = -3; })},
      {"good lucky", with([](Totals& t) { t.ssrChance = 3; })},
      {"trade easy", with([](Totals& t) { t.tradeCardNum = 1.0f - 0.2f; })},
      {"greed", with([](Totals& t) { t.moneyBonus = 28; })},
      {"born sea", with([](Totals& t) { t.waterChance = 5, t.watercost = 2; })},
      {"medic like", with([](Totals& t) { t.medicChance = 4; })},
      {"surviver", with([](Totals& t) { t.surviveCardChance = 3; })},
      {"strong mind", with([](Totals& t) { t.mindChance = -0.2f; })},
      {"bussiness", with([](Totals& t) { t.isBussinessMan = true; })},
      {"gambler", with([](Totals& t) { t.isGambler = true; })},
      {"collector", with([](Totals& t) { t.isCollector = true; })},
  };
  for (const Case& c : cases) {
    expectTotals(GeniusDc({std::string(c.name)}), c.totals, c.name);
  }
}

TEST(GeniusDcTest, LoadedListsAreTakenAsTheyAre) {
  Totals mixed;
  mixed.moneyBonus = 28;
  // The hpcost of two talents adds up: 3 from "fat" and -2 from "ninja" make 1. The watercost of
  // -2 is from "ninja" alone.
  mixed.hpcost = 1;
  mixed.watercost = -2;
  mixed.tradeCardNum = 1.0f + 0.2f;
  const GeniusDc set({"greed", "fat", "ninja", "trade hard"});
  expectTotals(set, mixed, "greed fat ninja trade hard");
  EXPECT_EQ(set.list, (std::vector<std::string>{"greed", "fat", "ninja", "trade hard"}));

  // Naming "greed" twice must still give 28 and not 56, unlike the fields that sum.
  Totals greed;
  greed.moneyBonus = 28;  // set, not added
  expectTotals(GeniusDc({"greed", "greed"}), greed, "greed twice");

  // A name no talent has moves no total, yet it stays in the list, so a loaded list comes back as
  // it was given.
  const GeniusDc unknown({"sleepy"});
  expectTotals(unknown, Totals{}, "unknown name");
  EXPECT_EQ(unknown.list, std::vector<std::string>{"sleepy"});
  expectTotals(GeniusDc(std::vector<std::string>{}), Totals{}, "empty list");
}

TEST(GeniusDcTest, TermKeysKeepTheSpace) {
  // The label key is "g_" and the talent's name with its space kept; the info key adds "_d" to
  // that.
  EXPECT_EQ(GeniusDc::getGeniusInfoKey(GeniusDc::WEAK_BODY), "g_weak body_d");
  EXPECT_EQ(GeniusDc::getGeniusLabelKey(GeniusDc::WEAK_BODY), "g_weak body");
}

TEST_F(RulesTest, ARolledSetIsLoggedAndApplied) {
  // Must stand before the set is made, because the roll writes its lines while the set is being
  // constructed.
  testing::LogCapture logs;
  const GeniusDc set;
  // Stops the test here on a wrong size, since the loop below indexes four entries of both the
  // list and the lines.
  ASSERT_EQ(set.list.size(), 4u);
  const auto lines = logs.startingWith("天赋:");
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i], "天赋:" + set.list[i]);
  EXPECT_EQ(std::count_if(set.allGenius2.begin(), set.allGenius2.end(),
                          [](const GeniusSlot& s) { return s.taken; }),
            4);
  // The totals are those of the same names loaded.
  const GeniusDc loaded(set.list);
  EXPECT_EQ(set.hpcost, loaded.hpcost);
  EXPECT_EQ(set.watercost, loaded.watercost);
  EXPECT_EQ(set.tradeCardNum, loaded.tradeCardNum);
  EXPECT_EQ(set.moneyBonus, loaded.moneyBonus);
  EXPECT_EQ(set.sickNum, loaded.sickNum);
}

TEST_F(RulesTest, TheRollTakesFourSlotsEachFreeSlotAlike) {
  // Both maps are keyed by talent name: the slot it sits in, and whether it is the first member
  // there. A slot that is no pair enters its one name, as a first member.
  std::map<std::string, std::size_t> slotOf;
  std::map<std::string, bool> isFirst;
  for (std::size_t i = 0; i < GeniusDc::POOL.size(); ++i) {
    slotOf[std::string(GeniusDc::POOL[i].first)] = i;
    isFirst[std::string(GeniusDc::POOL[i].first)] = true;
    if (GeniusDc::POOL[i].isPair()) {
      slotOf[std::string(GeniusDc::POOL[i].second)] = i;
      isFirst[std::string(GeniusDc::POOL[i].second)] = false;
    }
  }
  // Enough sets for narrow bounds: a slot is expected in 60000 * 4/15 = 16000 of them, and as the
  // first pick in 4000.
  constexpr int kSets = 60000;
  // These counters and the closing loop are written for 15 slots; a change of the pool's size
  // needs them and the chances over 15 changed too.
  std::array<int, 15> slotTaken{};
  std::array<int, 15> firstMember{};
  std::array<int, 15> firstPick{};
  std::array<int, 15> lastPick{};
  for (int n = 0; n < kSets; ++n) {
    const GeniusDc set;
    ASSERT_EQ(set.list.size(), 4u);
    std::set<std::size_t> slots;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto found = slotOf.find(set.list[k]);
      ASSERT_NE(found, slotOf.end()) << set.list[k];  // never "collector"
      // Distinct slots: four distinct names, never both members of a pair.
      ASSERT_TRUE(slots.insert(found->second).second) << set.list[k];
      ++slotTaken[found->second];
      // The look-up with [] adds nothing here, because the name was found in slotOf above and both
      // maps hold the same names.
      if (isFirst[set.list[k]]) ++firstMember[found->second];
      if (k == 0) ++firstPick[found->second];
      if (k == 3) ++lastPick[found->second];
    }
  }
  for (std::size_t s = 0; s < 15; ++s) {
    // Every slot is in a set with chance 4/15, is the first pick and (by
    // symmetry over the free slots) the last pick with chance 1/15.
    EXPECT_FREQUENCY(slotTaken[s], kSets, 4.0 / 15.0);
    EXPECT_FREQUENCY(firstPick[s], kSets, 1.0 / 15.0);
    EXPECT_FREQUENCY(lastPick[s], kSets, 1.0 / 15.0);
    if (GeniusDc::POOL[s].isPair()) {
      // Within a taken pair slot, each member has half of its chance.
      EXPECT_FREQUENCY(firstMember[s], slotTaken[s], 0.5);
    } else {
      // With one member in the slot, each taking counts as a first member, so the two counts agree
      // exactly and need no tolerance.
      EXPECT_EQ(firstMember[s], slotTaken[s]);
    }
  }
}

}  // namespace
}  // namespace castaway
