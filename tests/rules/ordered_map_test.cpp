#include "rules/ordered_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/random.h"

namespace castaway {
namespace {

// The rules' maps remember where they found a key last, as a guess for the
// next look-up. Random sets, finds, clears, copies and comparisons are
// checked after every step against a plain list of pairs, so that no guess
// ever shows: same pairs, same order, same answers.
TEST(OrderedMapTest, BehavesAsAListOfPairsInFirstSetOrder) {
  using Model = std::vector<std::pair<std::int32_t, float>>;
  const auto modelFind = [](Model& model, std::int32_t key) -> float* {
    for (auto& [k, v] : model) {
      if (k == key) return &v;
    }
    return nullptr;
  };
  Random random(77);
  OrderedMap<std::int32_t, float> map;
  Model model;
  for (int step = 0; step < 20000; ++step) {
    const std::int32_t key = random.range(0, 9);
    const float value = static_cast<float>(random.range(0, 1000));
    switch (random.range(0, 10)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        map.set(key, value);
        if (float* v = modelFind(model, key)) {
          *v = value;
        } else {
          model.emplace_back(key, value);
        }
        break;
      }
      case 4:
      case 5:
      case 6: {
        // A finding for change, and a change through it.
        float* found = map.find(key);
        float* expected = modelFind(model, key);
        ASSERT_EQ(found != nullptr, expected != nullptr) << "step " << step;
        if (found != nullptr) {
          ASSERT_EQ(*found, *expected);
          *found = value;
          *expected = value;
        }
        break;
      }
      case 7: {
        const OrderedMap<std::int32_t, float> copy = map;
        ASSERT_TRUE(copy == map);
        map = copy;
        break;
      }
      case 8:
        if (random.range(0, 10) == 0) {
          map.clear();
          model.clear();
        }
        break;
      default: {
        const auto& constMap = map;
        const float* found = constMap.find(key);
        ASSERT_EQ(found != nullptr, modelFind(model, key) != nullptr);
        break;
      }
    }
    ASSERT_EQ(map.items(), model) << "step " << step;
  }
}

TEST(OrderedMapTest, EqualMapsAreEqualWhereverTheyLookedLast) {
  OrderedMap<std::int32_t, std::int32_t> a;
  OrderedMap<std::int32_t, std::int32_t> b;
  for (std::int32_t k = 0; k < 5; ++k) {
    a.set(k, k * 3);
    b.set(k, k * 3);
  }
  ASSERT_NE(a.find(4), nullptr);  // a last found the end, b the start
  ASSERT_NE(b.find(0), nullptr);
  EXPECT_TRUE(a == b);
  b.set(2, 7);
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace castaway
