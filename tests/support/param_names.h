#pragma once

#include <string>
#include <string_view>

namespace castaway::testing {

// Parts of the names that parametrised suites give their cases, so that a
// case reads by what it checks ("ctest -R" finds it) and keeps its name
// from run to run.

// Letters and digits as they are; every other run of characters becomes one
// '_', except a sign before a number, which is spelt ("-3" is "minus3").
// Nothing left is "none".
std::string namePart(std::string_view text);

// A length of time in seconds, to four significant digits: 0.37 is "0_37s",
// 1.0 / 60 is "0_01667s", 5 is "5s".
std::string secondsName(double seconds);

}  // namespace castaway::testing
