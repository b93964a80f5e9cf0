/*
 * Fades colours and parses hex notation, rejecting malformed text as a whole instead of returning
 * a partly read colour.
 */
#include "platform/engine/color.h"

#include <algorithm>

namespace castaway::engine {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color Color::faded(float factor) const {
  const float f = std::clamp(factor, 0.0f, 1.0f);
  Color out = *this;
  // Adding 0.5 rounds to nearest: alpha 255 at factor 0.5 gives 127.5 + 0.5 = 128.
  out.a = static_cast<std::uint8_t>(static_cast<float>(a) * f + 0.5f);
  return out;
}

std::optional<Color> parseHexColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  // Seven characters give three pairs and nine give four; without a fourth, alpha stays 255. The
  // pair "80" becomes 8 * 16 + 0 = 128.
  const std::size_t count = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const int hi = hexDigit(text[1 + 2 * i]);
    const int lo = hexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color{bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace castaway::engine
