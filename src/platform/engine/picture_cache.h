#pragma once

#include <SDL2/SDL.h>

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
  // Forgets pictures not asked for since the last call.
  void releaseUnused();
  void clear() { pictures_.clear(); }
  std::size_t size() const { return pictures_.size(); }

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    bool used = true;
  };
  Entry load(std::string_view name, float density) const;
  SDL_Texture* placeholder();

  SDL_Renderer* renderer_;
  std::string dir_;
  std::map<std::string, Entry, std::less<>> pictures_;
  TexturePtr placeholder_;
};

}  // namespace castaway::engine
