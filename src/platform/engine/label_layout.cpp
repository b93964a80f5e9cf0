/*
 * Turns marked-up text into wrapped lines: the markup becomes runs, the runs are wrapped by widths
 * measured in the font, and the block's width and height are derived from the lines.
 */
#include "platform/engine/label_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/rich_text.h"

namespace castaway::engine {

LabelLayout layoutLabel(TTF_Font* font, std::string_view marked, Color base, int wrapWidth,
                        float lineSpacing) {
  LabelLayout out;
  if (font == nullptr || marked.empty()) return out;
  std::string scratch;
  const MeasureText measure = [font, &scratch](std::string_view text) {
    scratch.assign(text);
    int w = 0;
    int h = 0;
    // Text that cannot be measured counts as zero wide, so wrapping goes on.
    if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
  };
  const std::vector<TextRun> runs = parseRichText(marked, base);
  out.lines = wrapText(runs, static_cast<float>(wrapWidth), measure);
  if (out.lines.empty()) return out;
  out.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  for (const TextLine& line : out.lines) out.widest = std::max(out.widest, line.width);
  // The last line adds its full height, not a skip: 3 lines, skip 25, height 22 give 72.
  out.height = out.lineSkip * static_cast<int>(out.lines.size() - 1) + TTF_FontHeight(font);
  return out;
}

}  // namespace castaway::engine
