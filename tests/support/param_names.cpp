/*
 * Builds test case names from free text and from durations, using only characters that GoogleTest
 * accepts in a name.
 */
#include "support/param_names.h"

#include <cctype>
#include <cstdio>

namespace castaway::testing {

namespace {

bool isAlnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string namePart(std::string_view text) {
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A sign counts only before a digit and not after a letter or digit: "-3" gives "minus3", but
    // "3-4" gives "3_4".
    const bool sign = (c == '-' || c == '+') && i + 1 < text.size() && isDigit(text[i + 1]) &&
                      (i == 0 || !isAlnum(text[i - 1]));
    if (!isAlnum(c) && !sign) {
      gap = true;
      continue;
    }
    // Writing the '_' late, before the next kept character, drops leading and trailing gaps: "(a,
    // b)" gives "a_b".
    if (gap && !out.empty()) out += '_';
    gap = false;
    if (sign) {
      out += c == '-' ? "minus" : "plus";
    } else {
      out += c;
    }
  }
  return out.empty() ? "none" : out;
}

std::string secondsName(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", seconds);
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) out += isAlnum(*p) ? *p : '_';
  return out + "s";
}

}  // namespace castaway::testing
