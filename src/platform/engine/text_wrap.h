#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/rich_text.h"

namespace castaway::engine {

// Width of a stretch of text in the label's font (all runs of a label share
// one font and size; colour does not change widths).
using MeasureText = std::function<float(std::string_view text)>;

// One laid-out line: its coloured runs and its width without trailing spaces.
struct TextLine {
  std::vector<TextRun> runs;
  float width = 0.0f;
};

// Breaks coloured runs into lines no wider than `maxWidth` (no limit when it
// is 0 or less). "\n" always breaks. Latin text breaks at spaces, which are
// dropped at the break; Chinese and Japanese break between any two characters,
// except before closing punctuation and after opening brackets; a Latin word
// next to CJK text may break at the boundary. A word wider than the whole
// line is cut between characters. A colour change inside a word is no break.
std::vector<TextLine> wrapText(std::span<const TextRun> runs, float maxWidth,
                               const MeasureText& measure);

}  // namespace castaway::engine
