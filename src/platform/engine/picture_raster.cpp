#include "platform/engine/picture_raster.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

namespace castaway::engine {

SurfacePtr drawVector(const std::string& path, int width, int height) {
  SurfacePtr own{IMG_Load(path.c_str())};
  if (!own || own->w <= 0 || own->h <= 0 || width <= 0 || height <= 0) return nullptr;
  // SDL_image scales alike both ways, by the smaller of the two ratios,
  // and leaves the other side's last pixels part covered. Art that fills
  // itself to the border should cover them: scale by the larger ratio and
  // cut off what it draws past the size asked for, as long as that is less
  // than a pixel. Where it would be more (wide art whose short side rounded
  // up: 360 x 72 at 0.8 is 288 x 58, and 290 x 58 by the larger ratio),
  // cutting would take the art's own edge away, so the smaller ratio stays.
  const float wide = static_cast<float>(width) / static_cast<float>(own->w);
  const float tall = static_cast<float>(height) / static_cast<float>(own->h);
  const float larger = std::max(wide, tall);
  const float past = std::max(static_cast<float>(own->w) * larger - static_cast<float>(width),
                              static_cast<float>(own->h) * larger - static_cast<float>(height));
  const float scale = past < 1.0f ? larger : std::min(wide, tall);
  const auto reach = [scale](int units, int wanted) {
    return std::max(wanted,
                    static_cast<int>(std::ceil(static_cast<float>(units) * scale - 0.001f)));
  };
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return nullptr;
  SurfacePtr drawn{IMG_LoadSizedSVG_RW(rw, reach(own->w, width), reach(own->h, height))};
  SDL_RWclose(rw);
  if (!drawn || (drawn->w == width && drawn->h == height)) return drawn;
  SurfacePtr cut{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, drawn->format->format)};
  if (!cut) return nullptr;
  SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_NONE);
  SDL_Rect part{0, 0, width, height};
  if (SDL_BlitSurface(drawn.get(), &part, cut.get(), nullptr) != 0) return nullptr;
  return cut;
}

bool makeOpaque(SDL_Surface* picture, bool vector) {
  if (picture == nullptr || SDL_HasColorKey(picture) == SDL_TRUE) return false;
  const SDL_PixelFormat* format = picture->format;
  if (format->Amask == 0) return format->palette == nullptr;
  if (format->BytesPerPixel != 4 || SDL_LockSurface(picture) != 0) return false;
  const Uint32 mask = format->Amask;
  const auto alphaOf = [format](Uint32 pixel) {
    return ((pixel & format->Amask) >> format->Ashift) << format->Aloss;
  };
  constexpr Uint32 kSeam = 178;  // 70 % of 255
  const auto rowOf = [picture](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
  };
  const std::size_t pixels = static_cast<std::size_t>(picture->w) * picture->h;
  std::size_t short_ = 0;
  bool opaque = true;
  for (int y = 0; y < picture->h && opaque; ++y) {
    const Uint32* row = rowOf(y);
    for (int x = 0; x < picture->w; ++x) {
      if ((row[x] & mask) == mask) continue;
      ++short_;
      if (!vector || alphaOf(row[x]) < kSeam || short_ * 50 > pixels) {
        opaque = false;
        break;
      }
    }
  }
  if (opaque && short_ > 0) {
    for (int y = 0; y < picture->h; ++y) {
      Uint32* row = rowOf(y);
      for (int x = 0; x < picture->w; ++x) row[x] |= mask;
    }
  }
  SDL_UnlockSurface(picture);
  return opaque;
}

}  // namespace castaway::engine
