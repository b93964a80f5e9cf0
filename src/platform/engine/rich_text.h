#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"

namespace castaway::engine {

// A stretch of text in one colour. Line breaks stay inside the text; the
// wrapper splits lines.
struct TextRun {
  std::string text;
  Color color;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits marked-up text into coloured runs. The markup is
// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" … "</color>", nested to any depth;
// an inner colour wins until its closing tag. A tag that is not exactly one
// of these (an unknown tag, a bad colour, a "</color>" with nothing open) is
// shown as written. A colour left open runs to the end of the text. Runs in
// the same colour are merged and empty runs dropped.
std::vector<TextRun> parseRichText(std::string_view marked, Color base);

// The text without its markup, as the player reads it.
std::string plainText(std::string_view marked);

}  // namespace castaway::engine
