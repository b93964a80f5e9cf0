#include "platform/engine/picture_cache.h"

#include <SDL2/SDL_image.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/picture_files.h"

namespace castaway::engine {

PictureCache::PictureCache(SDL_Renderer* renderer, std::string dir)
    : renderer_(renderer), dir_(std::move(dir)) {}

PictureCache::Entry PictureCache::load(std::string_view name, float density) const {
  Entry entry;
  const std::string path = findPictureFile(name, dir_);
  if (path.empty()) {
    log::warning("picture missing: \"", name, "\" (looked in ", dir_, "); showing a placeholder");
    return entry;
  }
  SurfacePtr surface{IMG_Load(path.c_str())};
  if (!surface) {
    log::warning("picture unreadable: ", path, ": ", IMG_GetError(), "; showing a placeholder");
    return entry;
  }
  entry.width = surface->w;
  entry.height = surface->h;
  if (path.ends_with(".svg") && density > 1.0f) {
    // Vector art is drawn again at the output's density so it stays sharp.
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      SurfacePtr sharp{IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(entry.width * density)),
                                           static_cast<int>(std::lround(entry.height * density)))};
      SDL_RWclose(rw);
      if (sharp) surface = std::move(sharp);
    }
  }
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!entry.texture) {
    log::warning("picture ", path, " could not become a texture: ", SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  }
  return entry;
}

SDL_Texture* PictureCache::placeholder() {
  if (!placeholder_) {
    // A magenta and dark checkerboard, four by four.
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        pixels[y * (surface->pitch / 4) + x] = ((x + y) % 2 == 0) ? 0xFFFF00FFu : 0xFF202020u;
      }
    }
    placeholder_.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_.get(), SDL_ScaleModeNearest);
  }
  return placeholder_.get();
}

PictureCache::Picture PictureCache::get(std::string_view name, float density) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) it = pictures_.emplace(std::string(name), load(name, density)).first;
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (entry.texture) return {entry.texture.get(), entry.width, entry.height, false};
  return {placeholder(), 4, 4, true};
}

std::size_t PictureCache::releaseUnused() {
  return std::erase_if(pictures_,
                       [this](const auto& item) { return item.second.lastUsed < frame_; });
}

std::size_t PictureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [name, entry] : pictures_) total += textureBytes(entry.texture.get());
  return total;
}

}  // namespace castaway::engine
