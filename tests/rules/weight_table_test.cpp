#include "rules/weight_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/player_data.h"
#include "rules/utils.h"

namespace castaway {
namespace {

using Weights = std::array<std::int32_t, 12>;

// Whether two random sources will give the same words from here on.
bool sameState(Random a, Random b) {
  for (int i = 0; i < 4; ++i) {
    if (a.next() != b.next()) return false;
  }
  return true;
}

struct TableCase {
  const char* name;
  std::vector<Weights> tables;  // picked from in turn, the table kept between them
};

class WeightTablePicks : public ::testing::TestWithParam<TableCase> {};

// The kept sums give the general pick's index from the same one draw, for
// every state of the source, also when the weights change between picks in
// place (as a gear level, a test or a script fixture changes them).
TEST_P(WeightTablePicks, AsTheGeneralPickDoes) {
  WeightTable<12> table;
  Random source(0x7ab1e);
  for (int round = 0; round < 3; ++round) {
    for (const Weights& weights : GetParam().tables) {
      for (int i = 0; i < 500; ++i) {
        Random general = source;
        const std::int32_t expected = Utils::rollWeight(general, weights);
        ASSERT_EQ(table.pick(source, weights), expected) << "round " << round << ", draw " << i;
        ASSERT_TRUE(sameState(source, general));
      }
    }
  }
}

constexpr std::int32_t kMax = INT32_MAX;

INSTANTIATE_TEST_SUITE_P(
    Tables, WeightTablePicks,
    ::testing::Values(TableCase{"TheBaseCardWeights", {PlayerData::BASE_CARD_WEIGHT}},
                      TableCase{"OneCardOnly", {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}}},
                      TableCase{"LastCardOnly", {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}},
                      TableCase{"NoWeightAtAll", {Weights{}}},
                      TableCase{"ANegativeWeight", {{168, -3, 65, 48, 32, 5, 29, 29, 5, 5, 5, 12}}},
                      TableCase{"ATotalPastInt32", {{kMax, kMax, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
                      TableCase{"ATotalOfExactlyInt32Max",
                                {{kMax - 11, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
                      TableCase{"WeightsChangingBetweenPicks",
                                {PlayerData::BASE_CARD_WEIGHT,
                                 {168, 97, 65, 48, 32, 22, 29, 29, 5, 5, 5, 12},
                                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                 {151, 97, 65, 48, 32, 22, 54, 54, 20, 20, 20, 27},
                                 {151, -1, 65, 48, 32, 22, 54, 54, 20, 20, 20, 27},
                                 PlayerData::BASE_CARD_WEIGHT}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway
