#include "platform/core/same_text.h"

#include <gtest/gtest.h>

#include <string>

namespace castaway {
namespace {

TEST(SameTextTest, AgreesWithPlainComparisonForEveryLengthAndPosition) {
  // Every length around the 8-byte steps, a difference at every position
  // (also in the overlap of the last load), texts that differ only in
  // length, and views into longer buffers.
  const std::string buffer = "tradeSys_tomorrow_priceDc/achievementData.txt?x";
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string_view a(buffer.data(), n);
    std::string same(a);
    EXPECT_TRUE(sameText(a, same)) << n;
    for (std::size_t p = 0; p < n; ++p) {
      std::string other(a);
      other[p] = static_cast<char>(other[p] ^ 0x20);
      EXPECT_FALSE(sameText(a, other)) << n << " at " << p;
      EXPECT_FALSE(sameText(other, a)) << n << " at " << p;
    }
    if (n > 0) {
      EXPECT_FALSE(sameText(a, a.substr(0, n - 1))) << n;
    }
    EXPECT_FALSE(sameText(a, std::string(a) + "x")) << n;
  }
  EXPECT_TRUE(sameText({}, ""));
  EXPECT_FALSE(sameText(std::string_view("a\0b", 3), std::string_view("a\0c", 3)));
}

}  // namespace
}  // namespace castaway
