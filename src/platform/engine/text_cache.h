#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/sdl_handles.h"
#include "platform/engine/widgets.h"

namespace castaway::engine {

// One font file at the pixel sizes asked for. A file that does not open is
// logged once; texts are then not drawn.
//
// The file is opened once and its size set to each size asked for: every
// open face holds the font's tables (about 300 KB for the CJK font), so a
// face per size cost megabytes on a screen with many sizes. The font `at`
// returns is at that size until `at` is asked for another one.
class FontSet {
 public:
  explicit FontSet(std::string path) : path_(std::move(path)) {}
  TTF_Font* at(int pixelSize);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  FontPtr font_;
  int size_ = 0;  // the face's size now
  bool failed_ = false;
};

// Everything that decides how a label looks, in output pixels.
struct TextKey {
  std::string text;
  int pixelSize = 0;
  int wrapWidth = 0;  // 0: no wrapping
  Color color;
  HAlign align = HAlign::center;
  float lineSpacing = 1.0f;

  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const;
};

// A label drawn once into a texture, in output pixels.
struct RenderedText {
  TexturePtr texture;
  int width = 0;
  int height = 0;
};

// Labels as textures, kept while they are in use, so an unchanged label is
// not laid out or drawn again. Entries nobody asked for in a while are
// dropped once the cache grows past its limit.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}

  // The texture for the key, made on first use; null for an empty text or
  // when no font is available.
  std::shared_ptr<const RenderedText> get(const TextKey& key);

  // Ends a frame: entries unused for a while go when there are too many.
  void endFrame();
  // Forgets the labels the last frame did not ask for.
  std::size_t releaseUnused();
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  // The labels held, added to `into`.
  void collect(std::unordered_set<const RenderedText*>& into) const;
  // How many labels were laid out and drawn so far.
  std::uint64_t builds() const { return builds_; }

 private:
  struct Entry {
    std::shared_ptr<const RenderedText> text;
    std::uint64_t lastUsed = 0;
  };
  std::shared_ptr<const RenderedText> build(const TextKey& key);

  static constexpr std::size_t kSoftLimit = 512;
  static constexpr std::uint64_t kKeepFrames = 120;

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t builds_ = 0;
};

}  // namespace castaway::engine
