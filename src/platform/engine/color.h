#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace castaway::engine {

// An 8-bit RGBA colour, as the colour markup and the layouts write it.
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color white() { return {255, 255, 255, 255}; }
  static constexpr Color black() { return {0, 0, 0, 255}; }

  // The same colour with its alpha multiplied by `factor` (0..1).
  Color faded(float factor) const;
};

// Reads "#RRGGBB" or "#RRGGBBAA" (either case of hex digits). Anything else,
// including a missing '#', gives no colour.
std::optional<Color> parseHexColor(std::string_view text);

}  // namespace castaway::engine
