/*
 * Checks that parseJsonText reports bad text through its result, with a null value and an error
 * that tells the kind of fault or its path, and that text at the depth limit still reads.
 */
#include "platform/core/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace castaway {
namespace {

// nested(2) gives "[[]]". With object parts the innermost key has no value, so that text is
// invalid at any depth.
std::string nested(int depth, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

struct BadText {
  const char* name;
  std::string text;
  const char* error;  // a part of the error
};

// Keeps failure output short: GoogleTest would otherwise print the text too, 40000 characters in
// the deepest case.
void PrintTo(const BadText& c, std::ostream* out) {
  *out << c.name;
}

class JsonTextBadTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonTextBadTest, IsAnErrorNamingWhereNeverAThrow) {
  const BadText& c = GetParam();
  JsonText read;
  EXPECT_NO_THROW(read = parseJsonText(c.text));
  EXPECT_FALSE(read.ok());
  EXPECT_TRUE(read.value.is_null());
  EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
}

// List positions in a path count from 0: in [1, 2, } the fault stands where a third item would,
// hence a[2]. 1e999 is well-formed JSON but beyond the range of a double, so it gets a message of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTextBadTest,
    ::testing::Values(BadText{"Truncated", R"({"states": )", "not valid JSON: "},
                      BadText{"Empty", "", "not valid JSON: "},
                      BadText{"TrailingText", R"({} x)", "not valid JSON: "},
                      BadText{"OverflowAtTheTop", "1e999", "number out of range: "},
                      BadText{"OverflowNamesItsPath", R"({"states": {"a": {"duration": 1e999}}})",
                              "(at states.a.duration)"},
                      BadText{"OverflowInAList", R"({"children": [{}, {"size": [1, -1e400]}]})",
                              "(at children[1].size[1])"},
                      BadText{"SyntaxErrorNamesItsPath", R"({"a": [1, 2, }])", "(at a[2])"},
                      BadText{"TwentyThousandDeep", nested(20000), "nested deeper than 64 levels"},
                      BadText{"DeepObjects", nested(70, R"({"a":)", "}"), "(at a.a.a.a"},
                      BadText{"SixtyFiveDeep", nested(65), "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, ReadsUpToTheLimit) {
  const JsonText read = parseJsonText(nested(kMaxJsonDepth));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_TRUE(read.value.is_array());
  const JsonText object = parseJsonText(R"({"a": [1, {"b": null}], "c": 1e308})");
  ASSERT_TRUE(object.ok()) << object.error;
  EXPECT_EQ(object.value["a"][0], 1);
}

}  // namespace
}  // namespace castaway
