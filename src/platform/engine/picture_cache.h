#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/sdl_handles.h"

namespace castaway::engine {

// Pictures as textures of one renderer, loaded by name on first use (PNG or
// SVG through SDL_image; an SVG is drawn at the output's pixel density).
// A missing or unreadable picture gives a checkered placeholder, so it is
// plain to see on screen, and is logged once.
class PictureCache {
 public:
  // How a picture's texture is sampled now, and the frame that drew it last
  // (a renderer's count), so that a change of filter between two draws of
  // one frame can wait for the first to be done.
  struct Sampling {
    bool nearest = false;
    std::uint64_t frame = 0;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // native size, in canvas units
    int height = 0;
    int pixelWidth = 0;  // the texture's own size, in pixels
    int pixelHeight = 0;
    bool placeholder = false;
    // Every pixel is fully opaque, so that at full opacity the picture may
    // be copied instead of blended and hides whatever lies under it.
    bool opaque = false;
    Sampling* sampling = nullptr;  // none for the placeholder
  };

  PictureCache(SDL_Renderer* renderer, std::string dir);

  // `density`: output pixels per canvas unit, for SVG pictures.
  Picture get(std::string_view name, float density);
  // The picture if it is loaded, without loading it or counting it as
  // drawn this frame (no texture when it is not loaded).
  Picture peek(std::string_view name);
  // A frame begins: what it asks for counts as in use.
  void beginFrame() { ++frame_; }
  // Forgets the pictures the last frame did not ask for (those of screens
  // that closed), so what they hold goes back, and the vector pictures
  // drawn at another density than `density` (the output's since a resize),
  // so that they are drawn again at the new one when next asked for.
  std::size_t releaseUnused(float density);
  void clear() { pictures_.clear(); }
  std::size_t size() const { return pictures_.size(); }
  // The bytes of the textures held (4 a pixel).
  std::size_t bytes() const;

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool opaque = false;
    bool vector = false;
    float density = 1.0f;  // the output's, when it was drawn
    Sampling sampling;
    std::uint64_t lastUsed = 0;
  };
  Entry load(std::string_view name, float density) const;
  Entry& entry(std::string_view name, float density);
  Picture pictureOf(Entry& entry);
  SDL_Texture* placeholder();

  SDL_Renderer* renderer_;
  std::string dir_;
  std::map<std::string, Entry, std::less<>> pictures_;
  TexturePtr placeholder_;
  std::uint64_t frame_ = 0;
};

}  // namespace castaway::engine
