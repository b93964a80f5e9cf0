/*
 * Finds the longest run of equal columns and of equal rows in a picture, and shrinks each to one
 * short tile. bandPieces is the single mapping between full pixels and texture pixels:
 * collapseBands uses it to fill the smaller surface, so whoever draws that texture must use the
 * same bands.
 */
#include "platform/engine/picture_bands.h"

#include <algorithm>
#include <cstring>

namespace castaway::engine {

namespace {

const Uint32* rowOf(const SDL_Surface* picture, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * picture->pitch);
}

// The longest run of consecutive equal items among `count`, `same(i)`
// telling whether item i equals item i - 1.
template <typename Same>
Band longestRun(int count, Same same) {
  Band best;
  int start = 0;
  for (int i = 1; i <= count; ++i) {
    // At i == count the test fails without calling `same`, which closes a run that reaches the
    // last item.
    if (i < count && same(i)) continue;
    // Strictly longer, so the first of two equal runs wins.
    if (i - start > best.to - best.from) best = Band{start, i};
    start = i;
  }
  return best.collapses() ? best : Band{};
}

}  // namespace

// Rounding up keeps the tiles to 16: a run of 1000 gives 64 (16 tiles, the last one 40 wide), a
// run of 2000 gives 125. With the pieces before and after, that stays within kMaxBandPieces.
int Band::tile() const {
  const int run = to - from;
  return std::min(run, std::max(64, (run + 15) / 16));
}

std::size_t bandPieces(const Band& band, int from, int to, bool tiled, BandPieces& pieces) {
  std::size_t n = 0;
  // [lo, hi) of the picture held from texFrom on, one to one.
  const auto add = [&](int lo, int hi, int texFrom) {
    const int a = std::max(lo, from);
    const int b = std::min(hi, to);
    if (a < b) pieces[n++] = BandPiece{a, b, texFrom + (a - lo), texFrom + (b - lo)};
  };
  if (!band.collapses()) {
    add(from, to, from);
    return n;
  }
  const int tile = band.tile();
  add(0, band.from, 0);
  if (tiled) {
    for (int start = band.from; start < band.to; start += tile) {
      add(start, std::min(start + tile, band.to), band.from);
    }
  } else {
    const int a = std::max(band.from, from);
    const int b = std::min(band.to, to);
    // All columns of the run are alike, so a clipped range may read from the tile's start.
    if (a < b) pieces[n++] = BandPiece{a, b, band.from, band.from + std::min(tile, b - a)};
  }
  // Past the run the texture lags by run minus tile: with a band of 100 to 1100, pixel 1100 lies
  // at texture column 164.
  add(band.to, std::max(to, band.to), band.from + tile);
  return n;
}

Bands findBands(SDL_Surface* picture, std::size_t minimumSaved) {
  // The lock comes last, so an early return never leaves the surface locked.
  if (picture == nullptr || picture->format->BytesPerPixel != 4 || picture->w < 3 ||
      picture->h < 3 || SDL_LockSurface(picture) != 0) {
    return {};
  }
  const int w = picture->w;
  const int h = picture->h;
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  Bands bands;
  bands.y = longestRun(h, [&](int y) {
    return std::memcmp(rowOf(picture, y), rowOf(picture, y - 1), rowBytes) == 0;
  });
  bands.x = longestRun(w, [&](int x) {
    for (int y = 0; y < h; ++y) {
      const Uint32* row = rowOf(picture, y);
      if (row[x] != row[x - 1]) return false;
    }
    return true;
  });
  SDL_UnlockSurface(picture);
  const auto kept = static_cast<std::size_t>(bands.x.kept(w)) * bands.y.kept(h);
  const auto all = static_cast<std::size_t>(w) * h;
  // The saving is judged for both runs together; they are kept or dropped as a pair.
  if (all - kept < minimumSaved) return {};
  return bands;
}

SurfacePtr collapseBands(SDL_Surface* picture, const Bands& bands) {
  if (picture == nullptr || picture->format->BytesPerPixel != 4) return nullptr;
  const int w = bands.x.kept(picture->w);
  const int h = bands.y.kept(picture->h);
  SurfacePtr kept{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picture->format->format)};
  if (!kept || SDL_LockSurface(picture) != 0) return nullptr;
  // The first tile of each run, and what lies around them.
  BandPieces columns;
  // Untiled over the whole side, the band is one piece whose texture span is a single tile, hence
  // the copy lengths below come from texFrom and texTo, not from and to.
  const std::size_t nColumns = bandPieces(bands.x, 0, picture->w, false, columns);
  BandPieces rows;
  const std::size_t nRows = bandPieces(bands.y, 0, picture->h, false, rows);
  for (std::size_t r = 0; r < nRows; ++r) {
    for (int ty = rows[r].texFrom; ty < rows[r].texTo; ++ty) {
      const Uint32* from = rowOf(picture, rows[r].from + (ty - rows[r].texFrom));
      auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(kept->pixels) +
                                           static_cast<std::ptrdiff_t>(ty) * kept->pitch);
      for (std::size_t c = 0; c < nColumns; ++c) {
        std::memcpy(to + columns[c].texFrom, from + columns[c].from,
                    static_cast<std::size_t>(columns[c].texTo - columns[c].texFrom) * 4);
      }
    }
  }
  SDL_UnlockSurface(picture);
  return kept;
}

}  // namespace castaway::engine
