#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace castaway {

// Floats as text that reads back to exactly the same float: the shortest
// such text (std::to_chars without a format), and its reader
// (std::from_chars: the whole text, no leading space or "+", no
// hexadecimal). "inf", "-inf" and "nan" as from_chars writes them.
std::string shortestFloatText(float value);
std::optional<float> parseFloatText(std::string_view text);
// A double read as from_chars reads it (the same rules as parseFloatText).
std::optional<double> parseDoubleText(std::string_view text);

// The same through the C library (snprintf, strtof in the C locale), for a
// standard library without floating-point to_chars and from_chars (the web
// build's); the two above use these there. The text may differ from
// to_chars's in form (it is printf's %g), never in the float it reads as.
std::string shortestFloatTextPortable(float value);
std::optional<float> parseFloatTextPortable(std::string_view text);
std::optional<double> parseDoubleTextPortable(std::string_view text);

}  // namespace castaway
