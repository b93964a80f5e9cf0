/*
 * Turns label texts into textures and keeps them between frames. A lookup by key either finds a
 * finished label or builds one: the font is set to the key's size, the text is laid out into lines
 * and runs, the runs are drawn onto one surface, and that becomes a texture. Each lookup stamps
 * its entry with the current frame number, which endFrame() advances and both clean-ups compare
 * against.
 */
#include "platform/engine/text_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/label_layout.h"

namespace castaway::engine {

// One font object serves every size and is resized on demand, so a returned pointer has the
// requested size only until the next call with another one. A font that cannot be opened is not
// tried again.
TTF_Font* FontSet::at(int pixelSize) {
  if (failed_ || path_.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (!font_) {
    font_.reset(TTF_OpenFontIndex(path_.c_str(), pixelSize, 0));
    if (!font_) {
      failed_ = true;
      log::error("font: cannot open ", path_, ": ", TTF_GetError(), "; texts are not drawn");
      return nullptr;
    }
    size_ = pixelSize;
  }
  if (size_ != pixelSize) {
    if (TTF_SetFontSize(font_.get(), pixelSize) != 0) {
      log::warning("font: cannot draw ", path_, " at ", pixelSize, " px: ", TTF_GetError());
      // Sizes are clamped to at least 1, so 0 matches no request and the next call sets the size
      // anew.
      size_ = 0;
      return nullptr;
    }
    size_ = pixelSize;
  }
  return font_.get();
}

std::size_t TextKeyHash::operator()(const TextKey& key) const {
  std::size_t h = std::hash<std::string>{}(key.text);
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(key.pixelSize));
  mix(static_cast<std::size_t>(key.wrapWidth));
  // Packs the colour into one number: 24, 28, 36, 255 becomes 0x181C24FF.
  mix((static_cast<std::size_t>(key.color.r) << 24) | (key.color.g << 16) | (key.color.b << 8) |
      key.color.a);
  mix(static_cast<std::size_t>(key.align));
  mix(std::hash<float>{}(key.lineSpacing));
  return h;
}

std::shared_ptr<const RenderedText> TextCache::get(const TextKey& key) {
  auto it = entries_.find(key);
  // A null result is stored too, so a label that cannot be built is not attempted again while its
  // entry stays.
  if (it == entries_.end()) it = entries_.emplace(key, Entry{build(key), 0}).first;
  it->second.lastUsed = frame_;
  return it->second.text;
}

void TextCache::endFrame() {
  ++frame_;
  if (entries_.size() <= kSoftLimit) return;
  // Dropping an entry releases only the cache's share; a label still held elsewhere keeps its
  // texture.
  std::erase_if(entries_,
                [this](const auto& item) { return item.second.lastUsed + kKeepFrames < frame_; });
}

std::size_t TextCache::releaseUnused() {
  // endFrame() has counted the last frame: its labels were used at frame_ - 1.
  return std::erase_if(entries_,
                       [this](const auto& item) { return item.second.lastUsed + 1 < frame_; });
}

void TextCache::collect(std::unordered_set<const RenderedText*>& into) const {
  for (const auto& [key, entry] : entries_) {
    if (entry.text) into.insert(entry.text.get());
  }
}

std::shared_ptr<const RenderedText> TextCache::build(const TextKey& key) {
  if (key.text.empty()) return nullptr;
  TTF_Font* font = fonts_.at(key.pixelSize);
  if (font == nullptr) return nullptr;
  ++builds_;

  const LabelLayout layout = layoutLabel(font, key.text, key.color, key.wrapWidth, key.lineSpacing);
  const std::vector<TextLine>& lines = layout.lines;
  if (lines.empty()) return nullptr;
  const int lineSkip = layout.lineSkip;
  // Rounded up with one spare pixel: a widest line of 99.2 gives 101, and a width of 0 still gives
  // 2.
  const int width = static_cast<int>(std::ceil(std::max(layout.widest, 1.0f))) + 1;
  const int height = layout.height;

  SurfacePtr canvas{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
  if (!canvas) return nullptr;
  SDL_FillRect(canvas.get(), nullptr, 0);
  int y = 0;
  for (const TextLine& line : lines) {
    float x = 0.0f;
    // Lines are aligned within the label's own width, not the wrap width: a line of 61 in a label
    // of 101 starts at 20.
    if (key.align == HAlign::center) x = (static_cast<float>(width) - line.width) * 0.5f;
    if (key.align == HAlign::right) x = static_cast<float>(width) - line.width;
    for (const TextRun& run : line.runs) {
      const SDL_Color color{run.color.r, run.color.g, run.color.b, run.color.a};
      SurfacePtr piece{TTF_RenderUTF8_Blended(font, run.text.c_str(), color)};
      if (!piece) continue;
      // Runs never overlap, so each is copied as it is, alpha included.
      SDL_SetSurfaceBlendMode(piece.get(), SDL_BLENDMODE_NONE);
      SDL_Rect at{static_cast<int>(std::lround(x)), y, piece->w, piece->h};
      SDL_BlitSurface(piece.get(), nullptr, canvas.get(), &at);
      // Advances by the pixels the run really took, so the next run starts where this one ends.
      x += static_cast<float>(piece->w);
    }
    y += lineSkip;
  }
  auto out = std::make_shared<RenderedText>();
  out->texture.reset(SDL_CreateTextureFromSurface(renderer_, canvas.get()));
  if (!out->texture) {
    log::warning("text: no texture for a label: ", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(out->texture.get(), SDL_BLENDMODE_BLEND);
  out->width = width;
  out->height = height;
  return out;
}

}  // namespace castaway::engine
