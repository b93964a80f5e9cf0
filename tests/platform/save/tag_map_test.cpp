// TagMap as writers recycle it: refilling in place keeps what a fresh map
// would hold, and the token tells a writer its own unchanged map back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/save/save_value.h"

namespace castaway {
namespace {

TagMap threeTags() {
  TagMap tags;
  tags.set("money", std::int32_t{120});
  tags.set("genius", std::vector<std::string>{"greed", "fat"});
  tags.set("tempRmoney", 0.5f);
  return tags;
}

TEST(TagMapTest, RefillingInAnyOrderHoldsWhatAFreshMapWould) {
  // Each write sets some of the tags in its own order, after the writes
  // before have used other orders. A tag set again keeps its place, a new
  // one goes last, a tag not set is dropped: `model` follows these rules.
  const std::vector<std::vector<std::string>> writes = {
      {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, {"b", "d"},
      {"a", "e", "b", "d"}, {"e", "a", "a", "e"}, {"c", "a", "e"},
  };
  TagMap recycled;
  std::vector<TagMap::Item> model;
  int value = 0;
  for (const auto& order : writes) {
    recycled.markAllStale();
    std::vector<TagMap::Item> next;
    for (const TagMap::Item& item : model) {
      if (std::find(order.begin(), order.end(), item.first) != order.end()) next.push_back(item);
    }
    for (const std::string& tag : order) {
      recycled.set(tag, std::int32_t{++value});
      auto it =
          std::find_if(next.begin(), next.end(), [&](const auto& i) { return i.first == tag; });
      if (it == next.end()) it = next.insert(next.end(), {tag, SaveValue{}});
      it->second = std::int32_t{value};
    }
    recycled.dropStale();
    model = next;
    EXPECT_EQ(recycled.items(), model);
  }
  // The last write set c, a, e; a and e came in that order before, c is new.
  ASSERT_EQ(recycled.items().size(), 3u);
  EXPECT_EQ(recycled.items()[0].first, "a");
  EXPECT_EQ(recycled.items()[1].first, "e");
  EXPECT_EQ(recycled.items()[2].first, "c");
}

TEST(TagMapTest, SlotKeepsAValueOfItsTypeAndReplacesAnother) {
  TagMap tags;
  tags.set("inv", std::vector<std::int32_t>{6, 3});
  tags.set("money", 0.5f);
  tags.slot<std::vector<std::int32_t>>("inv").push_back(9);
  EXPECT_EQ(tags.slot<std::int32_t>("money"), 0);  // a float there: made anew
  EXPECT_EQ(tags.slot<std::string>("new"), "");
  ASSERT_EQ(tags.items().size(), 3u);
  EXPECT_EQ(*tags.find("inv"), SaveValue(std::vector<std::int32_t>{6, 3, 9}));
  EXPECT_EQ(*tags.find("money"), SaveValue(std::int32_t{0}));
}

TEST(TagMapTest, AStampIsNewEveryTimeAndAMoveCarriesIt) {
  TagMap tags = threeTags();
  EXPECT_EQ(tags.token(), 0u);
  const std::uint64_t first = tags.stamp();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(tags.token(), first);
  const std::uint64_t second = tags.stamp();
  EXPECT_NE(second, first);

  TagMap moved(std::move(tags));
  EXPECT_EQ(moved.token(), second);
  EXPECT_EQ(tags.token(), 0u);  // NOLINT(bugprone-use-after-move): moved-from state is defined
  TagMap assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.token(), second);
  EXPECT_EQ(assigned.items(), threeTags().items());
}

TEST(TagMapTest, ACopyHasNoToken) {
  TagMap tags = threeTags();
  tags.stamp();
  const TagMap copied(tags);  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copied.token(), 0u);
  EXPECT_EQ(copied.items(), tags.items());
  TagMap assigned = threeTags();
  assigned.stamp();
  assigned = tags;
  EXPECT_EQ(assigned.token(), 0u);
  EXPECT_NE(tags.token(), 0u);  // the original keeps its own
}

struct Change {
  const char* name;
  std::function<void(TagMap&)> apply;
};

class TagMapChangeTest : public ::testing::TestWithParam<Change> {};

TEST_P(TagMapChangeTest, EveryChangeClearsTheToken) {
  TagMap tags = threeTags();
  tags.stamp();
  GetParam().apply(tags);
  EXPECT_EQ(tags.token(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TagMapChangeTest,
    ::testing::Values(Change{"SetAnExistingTagToTheSameValue",
                             [](TagMap& t) { t.set("money", std::int32_t{120}); }},
                      Change{"SetANewTag", [](TagMap& t) { t.set("hp", std::int32_t{80}); }},
                      Change{"AssignAList",
                             [](TagMap& t) {
                               const std::vector<std::string> names{"greed"};
                               t.assign<std::vector<std::string>>("genius", names);
                             }},
                      Change{"Slot", [](TagMap& t) { t.slot<float>("tempRmoney"); }},
                      Change{"Append",
                             [](TagMap& t) { t.append("inv", std::vector<std::int32_t>{}); }},
                      Change{"MutableFind", [](TagMap& t) { t.find("money"); }},
                      Change{"Clear", [](TagMap& t) { t.clear(); }},
                      Change{"MarkAllStale", [](TagMap& t) { t.markAllStale(); }},
                      Change{"DropStale", [](TagMap& t) { t.dropStale(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TagMapTest, ReadingKeepsTheToken) {
  TagMap tags = threeTags();
  const std::uint64_t token = tags.stamp();
  const TagMap& view = tags;
  EXPECT_NE(view.find("money"), nullptr);
  EXPECT_EQ(view.items().size(), 3u);
  EXPECT_FALSE(view.empty());
  EXPECT_EQ(tags.token(), token);
}

TEST(TagMapTest, TokensOfManyThreadsNeverMeet) {
  // Each game thread stamps from its own block; none may hand out a token
  // that another thread has, or has had.
  constexpr int kThreads = 8;
  constexpr int kStampsPerThread = 5000;
  std::vector<std::vector<std::uint64_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&seen, t] {
      TagMap tags;
      for (int i = 0; i < kStampsPerThread; ++i) seen[t].push_back(tags.stamp());
    });
  }
  for (std::thread& th : threads) th.join();
  std::set<std::uint64_t> all;
  for (const auto& list : seen) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kStampsPerThread));
  EXPECT_EQ(all.count(0), 0u);
}

}  // namespace
}  // namespace castaway
