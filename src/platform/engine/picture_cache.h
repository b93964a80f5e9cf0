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
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // native size, in canvas units
    int height = 0;
    bool placeholder = false;
  };

  PictureCache(SDL_Renderer* renderer, std::string dir);

  // `density`: output pixels per canvas unit, for SVG pictures.
  Picture get(std::string_view name, float density);
  // A frame begins: what it asks for counts as in use.
  void beginFrame() { ++frame_; }
  // Forgets the pictures the last frame did not ask for (those of screens
  // that closed), so what they hold goes back.
  std::size_t releaseUnused();
  void clear() { pictures_.clear(); }
  std::size_t size() const { return pictures_.size(); }
  // The bytes of the textures held (4 a pixel).
  std::size_t bytes() const;

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };
  Entry load(std::string_view name, float density) const;
  SDL_Texture* placeholder();

  SDL_Renderer* renderer_;
  std::string dir_;
  std::map<std::string, Entry, std::less<>> pictures_;
  TexturePtr placeholder_;
  std::uint64_t frame_ = 0;
};

}  // namespace castaway::engine
