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

// Runs of equal columns or rows are kept once when that saves at least this
// many pixels (64 KB): the frames of dialogs and panels, not buttons.
constexpr std::size_t kBandSaving = 16384;
// A picture is kept cropped at rest when that saves at least this many
// pixels (256 KB).
constexpr long kCropSaving = 65536;
// ...and when it is no larger than this (4 MB): a slide or a resize that
// shows more of a cropped picture draws it whole again in its first frame,
// which costs about 25 ms at this size (the title's backdrop in a 540x960
// window). Larger ones (a phone's screen, a big window) stay whole, so a
// slide never stalls for a picture drawn again.
constexpr long kCropMostPixels = 1L << 20;

long area(const SDL_Rect& r) {
  return static_cast<long>(r.w) * r.h;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::string dir)
    : renderer_(renderer), dir_(std::move(dir)) {}

PictureCache::Entry PictureCache::load(std::string_view name, float density, const SDL_Rect* part,
                                       bool keep) const {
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
  const int pixelWidth = surface->w;
  const int pixelHeight = surface->h;
  entry.part = SDL_Rect{0, 0, pixelWidth, pixelHeight};
  if (part != nullptr) {
    SDL_Rect inside{};
    SDL_IntersectRect(part, &entry.part, &inside);
    SurfacePtr cut{
        SDL_CreateRGBSurfaceWithFormat(0, inside.w, inside.h, 32, surface->format->format)};
    if (cut && !SDL_RectEmpty(&inside) &&
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE) == 0 &&
        SDL_BlitSurface(surface.get(), &inside, cut.get(), nullptr) == 0) {
      surface = std::move(cut);
      entry.part = inside;
    }
  } else if (const Bands bands = findBands(surface.get(), kBandSaving); bands.collapse()) {
    if (SurfacePtr kept = collapseBands(surface.get(), bands)) {
      surface = std::move(kept);
      entry.bands = bands;
    }
  }
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!entry.texture) {
    log::warning("picture ", path, " could not become a texture: ", SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.pixelWidth = pixelWidth;
    entry.pixelHeight = pixelHeight;
    entry.opaque = opaque;
    if (keep && part == nullptr && !entry.bands.collapse()) entry.surface = std::move(surface);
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
        // The pitch is in bytes and a pixel takes four, hence the division.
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
  if (it == pictures_.end()) {
    it = pictures_
             .emplace(std::string(name), load(name, density, nullptr, cutBefore_.contains(name)))
             .first;
  }
  return it->second;
}

PictureCache::Picture PictureCache::pictureOf(Entry& entry) {
  if (entry.texture) {
    return {entry.texture.get(), entry.width, entry.height, entry.pixelWidth,
            entry.pixelHeight,   false,       entry.opaque, &entry.sampling,
            entry.bands,         entry.part};
  }
  return {placeholder(), 4, 4, 4, 4, true, true, nullptr, Bands{}, SDL_Rect{0, 0, 4, 4}};
}

PictureCache::Picture PictureCache::get(std::string_view name, float density) {
  Entry& found = entry(name, density);
  found.lastUsed = frame_;
  return pictureOf(found);
}

PictureCache::Picture PictureCache::whole(std::string_view name, float density) {
  Entry& found = entry(name, density);
  found.lastUsed = frame_;
  if (found.texture && pictureOf(found).cropped()) {
    Entry full = load(name, found.density, nullptr, true);
    full.lastUsed = found.lastUsed;
    full.shown = found.shown;
    full.shownFrame = found.shownFrame;
    found = std::move(full);
  }
  return pictureOf(found);
}

void PictureCache::shown(std::string_view name, const SDL_Rect& part) {
  const auto it = pictures_.find(name);
  if (it == pictures_.end()) return;
  Entry& found = it->second;
  if (found.shownFrame == frame_) {
    SDL_Rect both{};
    SDL_UnionRect(&found.shown, &part, &both);
    found.shown = both;
  } else {
    found.shown = part;
    found.shownFrame = frame_;
  }
}

bool PictureCache::crop(const std::string& name, Entry& found) {
  if (!found.texture || found.bands.collapse() || found.shownFrame != frame_ ||
      SDL_RectEmpty(&found.shown)) {
    return false;
  }
  // Already holding what was shown, and not much more.
  SDL_Rect inside{};
  if (SDL_IntersectRect(&found.shown, &found.part, &inside) == SDL_TRUE &&
      SDL_RectEquals(&inside, &found.shown) && area(found.part) - area(found.shown) < kCropSaving) {
    return false;
  }
  const long whole = area(SDL_Rect{0, 0, found.pixelWidth, found.pixelHeight});
  if (whole - area(found.shown) < kCropSaving || whole > kCropMostPixels) return false;
  cutBefore_.insert(name);
  if (found.surface && !pictureOf(found).cropped()) {
    // Cut from the pixels kept since it was drawn whole.
    SDL_Rect inside{};
    SDL_IntersectRect(&found.shown, &found.part, &inside);
    SurfacePtr piece{
        SDL_CreateRGBSurfaceWithFormat(0, inside.w, inside.h, 32, found.surface->format->format)};
    if (!piece || SDL_SetSurfaceBlendMode(found.surface.get(), SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitSurface(found.surface.get(), &inside, piece.get(), nullptr) != 0) {
      return false;
    }
    TexturePtr texture{SDL_CreateTextureFromSurface(renderer_, piece.get())};
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    found.texture = std::move(texture);
    found.part = inside;
    found.sampling = Sampling{};
    found.surface.reset();
    return true;
  }
  // Drawn again and cut, rather than read back from the texture, which
  // not every renderer can do.
  Entry cut = load(name, found.density, &found.shown);
  if (!cut.texture || cut.pixelWidth != found.pixelWidth || cut.pixelHeight != found.pixelHeight) {
    return false;
  }
  cut.lastUsed = found.lastUsed;
  cut.shown = found.shown;
  cut.shownFrame = found.shownFrame;
  found = std::move(cut);
  return true;
}

PictureCache::Picture PictureCache::peek(std::string_view name) {
  const auto it = pictures_.find(name);
  if (it == pictures_.end()) return {};
  return pictureOf(it->second);
}

std::size_t PictureCache::releaseUnused(float density) {
  const std::size_t released = std::erase_if(pictures_, [this, density](const auto& item) {
    const Entry& entry = item.second;
    return entry.lastUsed < frame_ || (entry.vector && !sameDensity(entry.density, density));
  });
  std::size_t cut = 0;
  for (auto& [name, found] : pictures_) {
    cut += crop(name, found) ? 1 : 0;
    cut += found.surface ? 1 : 0;
    found.surface.reset();  // only kept while things move
  }
  return released + cut;
}

std::size_t PictureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [name, entry] : pictures_) total += textureBytes(entry.texture.get());
  return total;
}

}  // namespace castaway::engine
