#include <gtest/gtest.h>

#include <string>

#include "profile/achievement_data.h"
#include "profile/achievement_table.h"

namespace castaway {
namespace {

// Every id of a map is found at its place, and nothing else is found.
void expectFindsExactly(const AchievementMap& map, const std::vector<std::string>& others) {
  const auto& entries = map.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& id = entries[i].achievementKey;
    ASSERT_EQ(map.indexOf(id), i) << id;
    EXPECT_EQ(map.find(id), &entries[i]) << id;
  }
  for (const std::string& id : others) {
    EXPECT_EQ(map.indexOf(id), std::nullopt) << id;
    EXPECT_EQ(map.find(id), nullptr) << id;
  }
}

TEST(AchievementMapTest, FindsEveryShippedIdAndNoNearMiss) {
  const AchievementMap map = defaultAchievements();
  ASSERT_EQ(map.size(), kDefaultAchievements.size());
  // Ids one letter, one digit or one byte away from shipped ones, a prefix,
  // a longer one, and the empty id.
  expectFindsExactly(
      map, {"", "dieType0", "dieType6", "daily_draw5000", "daily_draw20000", "daily_draw",
            "survival_400", "survival_1", "trade_", "trade_5", "lvup_50", "Platinum", "platinum ",
            std::string("clear\0", 6), "survival_mode_600", "heal_feve"});
}

TEST(AchievementMapTest, ManyIdsStayFoundAsTheIndexGrows) {
  // Far more ids than the shipped table, sharing long prefixes and suffixes,
  // checked after every add so that each growth of the index is crossed.
  AchievementMap map;
  std::vector<std::string> missing;
  for (int i = 0; i < 300; ++i) {
    const std::string id = "achievement_" + std::to_string(i) + "_done";
    map.add(AchievementData::Create(id, 1, 0, 1));
    missing = {"achievement_" + std::to_string(i + 1) + "_done",
               "achievement_" + std::to_string(i)};
    expectFindsExactly(map, missing);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(AchievementMapTest, AddingAKnownIdReplacesItInPlace) {
  AchievementMap map = defaultAchievements();
  map.add(AchievementData::Create("clear", 5, 3, 2));
  ASSERT_EQ(map.size(), kDefaultAchievements.size());
  EXPECT_EQ(map.indexOf("clear"), 6u);
  EXPECT_EQ(map.find("clear")->target, 5);
  expectFindsExactly(map, {"clear2"});
}

TEST(AchievementMapTest, ACopyFindsInItsOwnEntries) {
  const AchievementMap original = defaultAchievements();
  AchievementMap copy = original;
  copy.at(*copy.indexOf("trade_1")).cur = 1;
  EXPECT_EQ(copy.find("trade_1")->cur, 1);
  EXPECT_EQ(original.find("trade_1")->cur, 0);
  expectFindsExactly(copy, {"trade_2"});
  const AchievementMap empty;
  EXPECT_EQ(empty.find("clear"), nullptr);
}

}  // namespace
}  // namespace castaway
