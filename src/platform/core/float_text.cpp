/*
 * Turns floats into short text that reads back to the same value, and parses such text strictly.
 * Where the standard library has to_chars and from_chars they do the work; under Emscripten the
 * same functions forward to the portable versions, which are compiled in every build and use
 * snprintf, strtof and strtod.
 */
#include "platform/core/float_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace castaway {

// Emscripten's libc++ has no floating-point to_chars or from_chars yet.
#ifndef __EMSCRIPTEN__

std::string shortestFloatText(float value) {
  std::array<char, 32> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), r.ptr);
}

std::optional<float> parseFloatText(std::string_view text) {
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "1.5x" succeeds with the pointer
  // short of the end and has to be refused here.
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return v;
}

std::optional<double> parseDoubleText(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return v;
}

#else

std::optional<double> parseDoubleText(std::string_view text) {
  return parseDoubleTextPortable(text);
}

std::string shortestFloatText(float value) {
  return shortestFloatTextPortable(value);
}

std::optional<float> parseFloatText(std::string_view text) {
  return parseFloatTextPortable(text);
}

#endif

std::string shortestFloatTextPortable(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const double v = value;
  // The fewest significant digits that read back to the same float (nine
  // always do), in scientific form...
  std::array<char, 64> scientific{};
  // 0.1f already reads back from "1e-01", so it stops at 1. Nine digits need no test, and the loop
  // simply runs out there.
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1, v);
    if (std::strtof(scientific.data(), nullptr) == value) break;
  }
  // Printed again because a loop that ran out leaves the eight-digit text in the buffer.
  std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1, v);
  // ...or the same digits in fixed form when that is no longer, as to_chars
  // chooses.
  const char* e = std::strchr(scientific.data(), 'e');
  const int exponent = e != nullptr ? std::atoi(e + 1) : 0;
  std::array<char, 64> fixed{};
  std::snprintf(fixed.data(), fixed.size(), "%.*f", std::max(0, digits - 1 - exponent), v);
  const std::string a(fixed.data());
  const std::string b(scientific.data());
  // A tie goes to the fixed form. 0.1f gives "0.1" against "1e-01" and stays fixed; 1e10f gives
  // eleven characters against the five of "1e+10" and stays scientific.
  return a.size() <= b.size() && std::strtof(fixed.data(), nullptr) == value ? a : b;
}

namespace {

// strtof or strtod over the whole text, refusing what from_chars refuses.
template <class Number, Number (*read)(const char*, char**)>
std::optional<Number> parsePortable(std::string_view text) {
  if (text.empty() || text.size() > 400) return std::nullopt;
  // Only "-" is stepped over, so a leading "+" or space fails the first-character test below,
  // although strtof would accept both.
  const std::size_t digitsAt = text.front() == '-' ? 1 : 0;
  if (digitsAt >= text.size()) return std::nullopt;
  const char first = text[digitsAt];
  const bool number = (first >= '0' && first <= '9') || first == '.';
  const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
  if (!number && !word) return std::nullopt;
  // strtof also reads hexadecimal floats, which from_chars does not.
  if (number && text.size() > digitsAt + 1 &&
      (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X')) {
    return std::nullopt;
  }
  // A string_view need not end in a null character, which the C functions rely on.
  const std::string copy(text);
  char* end = nullptr;
  // The C functions set errno on a range error but never clear it, so an old ERANGE would
  // otherwise count against this number.
  errno = 0;
  const Number v = read(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // ERANGE may also come with a subnormal result, which is kept: as floats, "1e-40" passes, while
  // "1e50" (infinite) and "1e-50" (zero) are refused. A written "inf" raises no ERANGE and passes.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<float> parseFloatTextPortable(std::string_view text) {
  return parsePortable<float, std::strtof>(text);
}

std::optional<double> parseDoubleTextPortable(std::string_view text) {
  return parsePortable<double, std::strtod>(text);
}

}  // namespace castaway
