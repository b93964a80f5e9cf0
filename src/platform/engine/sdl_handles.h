#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>

namespace castaway::engine {

// Owning handles for SDL objects, so every one is freed exactly once.
struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// SDL's subsystems, SDL_ttf and SDL_image for as long as the object lives.
// SDL counts subsystem starts itself, so several sessions (one engine after
// another in tests) may overlap.
// What a texture holds, at 4 bytes a pixel; 0 for none.
std::size_t textureBytes(SDL_Texture* texture);

class SdlSession {
 public:
  // Starts the subsystems in `flags` (0: none, for picture and text work
  // only). Null, with the reason in `why`, when SDL refuses.
  static std::unique_ptr<SdlSession> open(std::uint32_t flags, std::string* why);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

 private:
  explicit SdlSession(std::uint32_t flags) : flags_(flags) {}
  std::uint32_t flags_;
};

}  // namespace castaway::engine
