/*
 * Runs save names through checkSaveName and isValidSaveName, which must agree on whether a name is
 * accepted. The table fixes the order of the checks: empty, too long, leading dot, NUL, path
 * separator, then "..". A name with several faults reports the earliest in that order, not the
 * leftmost in the text, so "a..\" is refused for its backslash.
 */
#include "platform/save/save_name.h"

#include <gtest/gtest.h>

#include <string>

namespace castaway {
namespace {

struct NameReason {
  const char* label;
  // A std::string, because some names hold a NUL that a plain C string would end at.
  std::string name;
  const char* why;  // null: accepted
};

// Which fault a refused name is refused for, when it has several, and the
// name shown in the error.
const NameReason kReasons[] = {
    {"empty", "", "empty name"},
    {"too long and with a slash", std::string(129, '/'), "name longer than 128 bytes"},
    {"leading dot and a slash", "./x", "name starts with a dot"},
    {"NUL before a slash", std::string("a\0/b", 4), "name holds a NUL"},
    {"NUL after dots", std::string("a..\0", 4), "name holds a NUL"},
    {"slash before dots", "a/..", "name holds a path separator"},
    {"dots before a backslash", "a..\\", "name holds a path separator"},
    {"dots at the end", "name..", "name holds \"..\""},
    {"three dots", "a...b", "name holds \"..\""},
    {"single dots apart", "a.b.c.", nullptr},
    {"128 bytes", std::string(128, 'n'), nullptr},
    {"one byte", "x", nullptr},
};

TEST(SaveNameTest, ARefusedNameNamesItsFirstFault) {
  for (const NameReason& c : kReasons) {
    SCOPED_TRACE(c.label);
    const std::optional<SaveError> error = checkSaveName(c.name);
    EXPECT_EQ(isValidSaveName(c.name), c.why == nullptr);
    if (c.why == nullptr) {
      EXPECT_FALSE(error.has_value());
      continue;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, SaveErrorCode::invalidName);
    EXPECT_EQ(error->detail, c.why);
  }
}

TEST(SaveNameTest, ANulIsShownAsAQuestionMark) {
  // The length 3 keeps the bytes after the NUL; without it the name would be just "a" and would be
  // accepted.
  const std::optional<SaveError> error = checkSaveName(std::string("a\0b", 3));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->name, "a?b");
}

}  // namespace
}  // namespace castaway
