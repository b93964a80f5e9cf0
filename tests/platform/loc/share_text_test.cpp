// The one way a share is written on every screen.

#include "platform/loc/share_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace castaway {
namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

TEST(ShareText, AtMostTwoDecimalsWithoutTrailingZerosAndNeverNoneOrAllByRounding) {
  const struct {
    std::int32_t part;
    std::int32_t whole;
    const char* shown;
  } cases[] = {
      // Nothing, or nothing to share.
      {0, 10, "0%"},
      {0, 0, "0%"},
      {5, 0, "0%"},
      {5, -3, "0%"},
      {-1, 10, "0%"},
      // Thirds and sevenths round to two places, halves up.
      {1, 3, "33.33%"},
      {2, 3, "66.67%"},
      {1, 7, "14.29%"},
      {1, 6, "16.67%"},
      {1, 32, "3.13%"},
      {1, 20000, "0.01%"},
      // Exact shares keep only the places they need.
      {1, 8, "12.5%"},
      {1, 16, "6.25%"},
      {3, 1000, "0.3%"},
      {1, 100, "1%"},
      {1, 4, "25%"},
      {100, 100, "100%"},
      {kMost, kMost, "100%"},
      // A tiny share is not none, a share short of the whole is not all.
      {1, 20001, "<0.01%"},
      {1, 1000000, "<0.01%"},
      {1, kMost, "<0.01%"},
      {7, 100000, "0.01%"},
      {9999, 10000, "99.99%"},
      {19999, 20000, ">99.99%"},
      {kMost - 1, kMost, ">99.99%"},
      // More than the whole, as it is.
      {3, 2, "150%"},
      {kMost, 1, "214748364700%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shareText(c.part, c.whole), c.shown) << c.part << " of " << c.whole;
  }
}

}  // namespace
}  // namespace castaway
