#include "platform/engine/picture_cache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/picture_files.h"
#include "platform/engine/picture_raster.h"

namespace castaway::engine {

namespace {

bool sameDensity(float a, float b) {
  return std::abs(a - b) <= 0.001f;
}

}  // namespace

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
  entry.density = density;
  entry.vector = path.ends_with(".svg");
  if (entry.vector && !sameDensity(density, 1.0f)) {
    // Vector art is drawn again at the output's density, so that it stays
    // sharp and is drawn pixel for pixel, not scaled on every frame.
    const auto pixels = [density](int units) {
      return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * density)));
    };
    if (SurfacePtr sharp = drawVector(path, pixels(entry.width), pixels(entry.height))) {
      surface = std::move(sharp);
    }
  }
  const bool opaque = makeOpaque(surface.get(), entry.vector);
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!entry.texture) {
    log::warning("picture ", path, " could not become a texture: ", SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.pixelWidth = surface->w;
    entry.pixelHeight = surface->h;
    entry.opaque = opaque;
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

PictureCache::Entry& PictureCache::entry(std::string_view name, float density) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) it = pictures_.emplace(std::string(name), load(name, density)).first;
  return it->second;
}

PictureCache::Picture PictureCache::pictureOf(Entry& entry) {
  if (entry.texture) {
    return {entry.texture.get(), entry.width, entry.height, entry.pixelWidth,
            entry.pixelHeight,   false,       entry.opaque, &entry.sampling};
  }
  return {placeholder(), 4, 4, 4, 4, true, true, nullptr};
}

PictureCache::Picture PictureCache::get(std::string_view name, float density) {
  Entry& found = entry(name, density);
  found.lastUsed = frame_;
  return pictureOf(found);
}

PictureCache::Picture PictureCache::peek(std::string_view name) {
  const auto it = pictures_.find(name);
  if (it == pictures_.end()) return {};
  return pictureOf(it->second);
}

std::size_t PictureCache::releaseUnused(float density) {
  return std::erase_if(pictures_, [this, density](const auto& item) {
    const Entry& entry = item.second;
    return entry.lastUsed < frame_ || (entry.vector && !sameDensity(entry.density, density));
  });
}

std::size_t PictureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [name, entry] : pictures_) total += textureBytes(entry.texture.get());
  return total;
}

}  // namespace castaway::engine
