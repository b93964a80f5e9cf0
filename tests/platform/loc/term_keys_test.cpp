/*
 * Pins the term keys that the key-building functions give for sample inputs, out-of-range ones
 * included, then holds the full list from allTermKeys() to those same functions. The first test
 * fixes the spelling of the keys, so the later ones can build their expectations by calling the
 * functions instead of repeating the strings. The last two tests tie achievementHowKey() and
 * argumentCount() together: a text shared by a family takes one argument, a text of its own takes
 * none. No state is shared, so the tests run in any order.
 */
#include "platform/loc/term_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace castaway::terms {
namespace {

// An index outside a family gives an empty key, except for the night tips, which wrap: day 365
// leaves 5 after division by 8, so it reads tip6, and day -1 wraps to 7 and reads tip8, where
// C++'s plain % would give -1.
TEST(TermKeys, FamiliesAreFormedTheWayTheScreensFormThem) {
  const struct {
    std::string actual;
    std::string_view expected;
  } cases[] = {
      {talentLabelKey("weak body"), "g_weak body"},  // the space stays
      {talentDescriptionKey("weak body"), "g_weak body_d"},
      {achievementNameKey("survival_mode_60"), "avt_survival_mode_60"},
      {std::string(cardNameKey(0)), "C_card"},
      {std::string(cardNameKey(5)), "SSR_card"},
      {std::string(cardNameKey(11)), "tranquilizer_card"},
      {std::string(cardNameKey(12)), ""},
      {std::string(cardNameKey(-1)), ""},
      {dieReasonKey(0), "die_reason1"},  // cause 0 is the first reason
      {dieReasonKey(4), "die_reason5"},
      {dieReasonKey(5), ""},
      {dieReasonKey(-1), ""},
      {openingLineKey(0), "op1"},
      {openingLineKey(17), "op18"},
      {openingLineKey(18), ""},
      {nightTipKey(1), "tip2"},  // day mod 8, plus one
      {nightTipKey(7), "tip8"},
      {nightTipKey(8), "tip1"},
      {nightTipKey(365), "tip6"},
      {nightTipKey(-1), "tip8"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TermKeys, AllKeysAreDistinctAndCoverEveryFamily) {
  const std::vector<std::string> keys = allTermKeys();
  const std::set<std::string> distinct(keys.begin(), keys.end());
  EXPECT_EQ(distinct.size(), keys.size());

  // The check runs from this set to the list, so a family left out of allTermKeys() fails by name,
  // while further keys in the list are accepted.
  std::set<std::string> expected;
  for (const std::string_view name : kTalentNames) {
    expected.insert(talentLabelKey(name));
    expected.insert(talentDescriptionKey(name));
  }
  for (const std::string_view id : kAchievementIds) expected.insert(achievementNameKey(id));
  for (int id = 0; id < 12; ++id) expected.insert(std::string(cardNameKey(id)));
  for (int cause = 0; cause < kDieReasonCount; ++cause) expected.insert(dieReasonKey(cause));
  for (int line = 0; line < kOpeningLineCount; ++line) expected.insert(openingLineKey(line));
  // Starting at day 1 still reaches the first tip, since day 8 wraps round to tip1.
  for (int day = 1; day <= kNightTipCount; ++day) expected.insert(nightTipKey(day));
  for (const char* state : {"normal", "fever", "scurvy", "infected", "depress", "crazy"}) {
    expected.insert(state);
  }
  for (const std::string& key : expected) EXPECT_TRUE(distinct.contains(key)) << key;

  // 24 distinct talents and 32 distinct achievements, so no family collapses.
  EXPECT_EQ(std::set<std::string_view>(kTalentNames.begin(), kTalentNames.end()).size(), 24u);
  EXPECT_EQ(std::set<std::string_view>(kAchievementIds.begin(), kAchievementIds.end()).size(), 32u);
}

// A family of achievements shares one text, which takes the target; the
// others have one each.
TEST(TermKeys, EachAchievementSaysHowItIsEarnedByItsFamilyOrItsOwnText) {
  // Cutting the target off needs care: survival_mode_60 must not fall into the survival family,
  // daily_draw50 has no underscore before its number, and the digits in dieType1 and draw100_mode
  // belong to the name.
  const struct {
    std::string_view id;
    std::string_view key;
  } cases[] = {
      {"dieType1", "achv_how_dieType1"},
      {"heal_fever", "achv_how_heal_fever"},
      {"survival_mode_60", "achv_how_survival_mode"},
      {"survival_10", "achv_how_survival"},
      {"survival_300", "achv_how_survival"},
      {"daily_draw50", "achv_how_daily_draw"},
      {"daily_draw2000", "achv_how_daily_draw"},
      {"trade_mode", "achv_how_trade_mode"},
      {"trade_1", "achv_how_trade"},
      {"trade_1000", "achv_how_trade"},
      {"draw100_mode", "achv_how_draw100_mode"},
      {"lvup_40", "achv_how_lvup"},
      {"platinum", "achv_how_platinum"},
  };
  for (const auto& c : cases) EXPECT_EQ(achievementHowKey(c.id), c.key) << c.id;
  // A family's text takes the target, a single achievement's none.
  for (const std::string_view id : kAchievementIds) {
    const std::string key = achievementHowKey(id);
    // A key that is not simply the prefix plus the id must be a shared one: survival_10 gives
    // achv_how_survival, platinum gives achv_how_platinum.
    const bool family = key != "achv_how_" + std::string(id);
    EXPECT_EQ(argumentCount(key), family ? 1u : 0u) << id;
  }
}

TEST(TermKeys, OnlyFormatTextsTakeArguments) {
  EXPECT_EQ(argumentCount("soldout"), 2u);
  EXPECT_EQ(argumentCount("freemoney"), 1u);
  EXPECT_EQ(argumentCount("dailybonus_des"), 1u);
  EXPECT_EQ(argumentCount("tip_savesunavailable"), 1u);
  EXPECT_EQ(argumentCount("op1"), 0u);
  EXPECT_EQ(argumentCount("no such key"), 0u);
  // Every format key is one the game asks for.
  const std::vector<std::string> keys = allTermKeys();
  std::size_t formats = 0;
  // Adds one for a key with arguments however many it takes, so soldout with its two counts once.
  for (const std::string& key : keys) formats += argumentCount(key) > 0;
  EXPECT_EQ(formats, 23u);
}

}  // namespace
}  // namespace castaway::terms
