#pragma once

#include <SDL2/SDL_ttf.h>

#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/text_wrap.h"

namespace castaway::engine {

// A label broken into lines in one font, in output pixels: what the text
// cache draws and what the layout checks measure, so both agree.
struct LabelLayout {
  std::vector<TextLine> lines;
  float widest = 0.0f;  // the widest line
  int height = 0;       // from the first line's top to the last line's bottom
  int lineSkip = 0;     // from one line's top to the next
};

// Lays out marked-up text (rich_text.h) in `font`, wrapped at `wrapWidth`
// pixels (0: only at line breaks). No lines for an empty text.
LabelLayout layoutLabel(TTF_Font* font, std::string_view marked, Color base, int wrapWidth,
                        float lineSpacing);

}  // namespace castaway::engine
