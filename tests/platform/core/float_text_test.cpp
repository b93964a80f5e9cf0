#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/core/bits.h"

namespace castaway {
namespace {

// Every float written by either writer reads back, through either reader,
// as exactly the same float, and both write the same text: the saves of the
// desktop and of the web are the same files. Random bit patterns reach
// subnormals, huge values and every exponent.
TEST(FloatText, BothWritersRoundTripThroughBothReaders) {
  std::mt19937 bits(20261231);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const float value = bitCast<float>(static_cast<std::uint32_t>(bits()));
    if (!std::isfinite(value)) continue;
    ++checked;
    const std::string exact = shortestFloatText(value);
    const std::string portable = shortestFloatTextPortable(value);
    ASSERT_EQ(portable, exact);
    for (const std::string& text : {exact, portable}) {
      const std::optional<float> a = parseFloatText(text);
      const std::optional<float> b = parseFloatTextPortable(text);
      ASSERT_TRUE(a && b) << text;
      ASSERT_EQ(bitCast<std::uint32_t>(*a), bitCast<std::uint32_t>(value)) << text;
      ASSERT_EQ(bitCast<std::uint32_t>(*b), bitCast<std::uint32_t>(value)) << text;
    }
  }
  EXPECT_GT(checked, 190000);
}

TEST(FloatText, PortableWriterMatchesToCharsOnPlainValues) {
  for (const float v : {0.0f, 1.0f, -2.5f, 0.1f, 100.0f, 0.8f, 1234.5f, 3.14159f, 1e-5f}) {
    EXPECT_EQ(shortestFloatTextPortable(v), shortestFloatText(v)) << v;
  }
  EXPECT_EQ(shortestFloatTextPortable(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(shortestFloatTextPortable(-std::numeric_limits<float>::infinity()), "-inf");
}

// The readers agree on what is a float: the whole text and nothing else.
TEST(FloatText, ReadersAgreeOnWhatIsAFloat) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"0", true},       {"-0", true},  {"1.5", true},   {".5", true},    {"1e3", true},
      {"-2.5e-3", true}, {"inf", true}, {"-inf", true},  {"", false},     {" 1", false},
      {"1 ", false},     {"+1", false}, {"1.5x", false}, {"0x10", false}, {"-", false},
      {"e5", false},     {"1e", false}, {"--1", false},  {"1e99", false}, {"abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseFloatText(c.text).has_value(), c.valid);
    EXPECT_EQ(parseFloatTextPortable(c.text).has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(*parseFloatText(c.text), *parseFloatTextPortable(c.text));
    }
  }
}

}  // namespace
}  // namespace castaway
