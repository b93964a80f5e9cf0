// The value encodings of the save documents: exact floats, any bytes as text.

#include "platform/save/save_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace castaway::savejson {
namespace {

// Each row is checked in both directions. The way back compares bit patterns, since == would take
// -0 for 0 and would fail for a NaN that came back correctly.
TEST(SaveJsonFloat, IsWrittenAsItsShortestExactText) {
  struct Case {
    float value;
    const char* text;
  };
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal itself already rounds to
  // 16777216. The smallest subnormal is about 1.4e-45, yet "1e-45" is enough because no other
  // float lies nearer to it.
  const Case cases[] = {
      {0.1f, "0.1"},
      {-0.0f, "-0"},
      {0.0f, "0"},
      {1e-30f, "1e-30"},
      {1234.0f, "1234"},
      {12.5f, "12.5"},
      {0.1f + 0.2f, "0.3"},  // the float sum happens to be the float nearest 0.3
      {16777217.0f, "16777216"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::bit_cast<float>(std::uint32_t{0x7fc00000}), "nan:0x7fc00000"},
      {std::bit_cast<float>(std::uint32_t{0xff800001}), "nan:0xff800001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeFloat(c.value), c.text);
    const std::optional<float> back = decodeFloat(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(c.value)) << c.text;
  }
}

TEST(SaveJsonFloat, EveryBitPatternComesBackExactly) {
  // A stride that is odd and prime visits every exponent and a spread of
  // mantissas, including the subnormals, NaNs and both zeros' neighbours.
  constexpr std::uint64_t kStride = 4099;
  int checked = 0;
  // The counter has 64 bits because a 32-bit one would wrap round and stay within the limit for
  // good. From 0 in steps of 4099 it makes 1,047,809 checks, which is why the count below must
  // pass a million.
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += kStride) {
    const auto b = static_cast<std::uint32_t>(bits);
    const float value = std::bit_cast<float>(b);
    const std::optional<float> back = decodeFloat(encodeFloat(value));
    ASSERT_TRUE(back.has_value()) << std::hex << b;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), b) << encodeFloat(value);
    ++checked;
  }
  EXPECT_GT(checked, 1'000'000);
}

// A decoder that skips spaces, stops at the first odd character or turns an overflow into infinity
// would accept some of these. 0x3f800000 is the bit pattern of 1.0, so it may not be written as a
// NaN; the other NaN texts have four digits, nine digits or no 0x.
TEST(SaveJsonFloat, RefusesTextThatIsNotExactlyAFloat) {
  for (const char* text : {"", " 1", "1 ", "0.1x", "+1", "1e50", "-1e50", "0x10", "one",
                           "nan:0x3f800000", "nan:0x7fc0", "nan:0x7fc000001", "nan:7fc00000"}) {
    EXPECT_FALSE(decodeFloat(text).has_value()) << '"' << text << '"';
  }
}

TEST(SaveJsonText, ValidUtf8StaysAStringOtherBytesGoAsBase64) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  // The NUL case passes its length, 10, because a string built from the bare literal would end
  // after "nul".
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"漂流者 オタク ✓ 😀", true},
      {std::string("nul\0inside", 10), true},
      {"\xff", false},
      {"\xc0\xaf", false},          // overlong '/'
      {"\xed\xa0\x80", false},      // a surrogate half
      {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xe6\xbc", false},          // cut short
      {"ok\x80", false},            // a lone continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.utf8) << c.bytes;
    // By default dump() throws on a string that is not valid UTF-8, so such bytes cannot stay in a
    // JSON string. The encoded form is then something other than a string, which is how decodeText
    // can tell the two apart.
    const nlohmann::json encoded = encodeText(c.bytes);
    EXPECT_EQ(encoded.is_string(), c.utf8);
    // The document must always be valid JSON text, whatever the bytes.
    const nlohmann::json reparsed = nlohmann::json::parse(encoded.dump());
    std::string back;
    ASSERT_TRUE(decodeText(reparsed, back));
    EXPECT_EQ(back, c.bytes);
  }
}

TEST(SaveJsonBase64, RoundTripsAndRefusesBrokenText) {
  // Lengths 0 to 4 cover each padding: one byte ends in two equals signs, two bytes in one, three
  // in none, and four start again with two.
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                   std::string("abc"), std::string("\0\xff\x10\x80", 4)}) {
    EXPECT_EQ(fromBase64(toBase64(bytes)).value_or("?"), bytes);
  }
  EXPECT_EQ(toBase64("Castaway"), "Q2FzdGF3YXk=");
  // In order: the padding is missing, a character lies outside the alphabet, a space follows the
  // end, and there is nothing but padding.
  for (const char* text : {"Q2FzdGF3YXk", "Q2Fz*GF3YXk=", "Q2FzdGF3YXk= ", "====="}) {
    EXPECT_FALSE(fromBase64(text).has_value()) << text;
  }
}

TEST(SaveJsonValue, TypedValuesNameTheirTypeAndRefuseAMismatch) {
  const SaveValue value = SavePairs<std::int32_t, float>{{6, 0.1f}};
  const nlohmann::json typed = encodeTyped(value);
  EXPECT_EQ(typed.dump(), R"({"type":"map<int32,float>","value":[[6,"0.1"]]})");
  std::string why;
  EXPECT_TRUE(decodeTyped(typed, why).has_value());

  nlohmann::json other = typed;
  // This type name is known, but the value still holds the text "0.1" where an int32 is now
  // expected, so the value is at fault. The next name is not known at all, and the two reasons
  // must differ.
  other["type"] = "map<int32,int32>";
  EXPECT_FALSE(decodeTyped(other, why).has_value());
  EXPECT_NE(why.find("does not match"), std::string::npos);
  other["type"] = "map<int64,float>";
  EXPECT_FALSE(decodeTyped(other, why).has_value());
  EXPECT_NE(why.find("unknown type name"), std::string::npos);
}

}  // namespace
}  // namespace castaway::savejson
