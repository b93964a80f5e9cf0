/*
 * Starts SDL's subsystems, SDL_ttf and SDL_image for a session object whose destructor stops
 * SDL_ttf before the subsystems, and works out the memory a texture takes from its size.
 */
#include "platform/engine/sdl_handles.h"

#include <SDL2/SDL_image.h>

namespace castaway::engine {

std::unique_ptr<SdlSession> SdlSession::open(std::uint32_t flags, std::string* why) {
  if (flags != 0 && SDL_InitSubSystem(flags) != 0) {
    if (why != nullptr) *why = SDL_GetError();
    return nullptr;
  }
  if (TTF_Init() != 0) {
    if (why != nullptr) *why = std::string("SDL_ttf: ") + TTF_GetError();
    // No session exists yet whose destructor could do this, so the subsystems started above are
    // stopped here.
    if (flags != 0) SDL_QuitSubSystem(flags);
    return nullptr;
  }
  // PNG support is loaded on first use; SVG needs no start-up.
  IMG_Init(IMG_INIT_PNG);
  return std::unique_ptr<SdlSession>(new SdlSession(flags));
}

SdlSession::~SdlSession() {
  TTF_Quit();
  if (flags_ != 0) SDL_QuitSubSystem(flags_);
}

std::size_t textureBytes(SDL_Texture* texture) {
  int w = 0;
  int h = 0;
  if (texture == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace castaway::engine
