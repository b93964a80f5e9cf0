#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstddef>

#include "platform/engine/sdl_handles.h"

namespace castaway::engine {

// A run of equal pixel columns (or rows) in a picture: [from, to) are all
// the same as `from`. A frame or a panel is mostly such runs, so the
// texture keeps a short tile of the run and the renderer lays it again
// and again (a nine-slice found in the pixels): copied at its own size,
// every copy is one to one, so the pixels are those of the whole picture.
// `to - from` of 1 or less: no run.
struct Band {
  int from = 0;
  int to = 0;
  bool collapses() const { return to - from > 1; }
  // The columns of the run the texture keeps: at least 64, and few enough
  // tiles (16 at most) to cover the run.
  int tile() const;
  // How many pixels the texture holds of a side of `size` pixels.
  int kept(int size) const { return collapses() ? size - (to - from) + tile() : size; }
};

struct Bands {
  Band x;  // columns
  Band y;  // rows
  bool collapse() const { return x.collapses() || y.collapses(); }
};

// A part of one side of a picture, where it lies in the picture's full
// pixels ([from, to)) and in its texture ([texFrom, texTo)).
struct BandPiece {
  int from = 0;
  int to = 0;
  int texFrom = 0;
  int texTo = 0;
};

// The pieces of [from, to) of one side: before the band, the band and
// after it; pieces that would be empty are left out. `tiled`: the band in
// tiles copied one to one; else in one piece to be stretched over it
// (drawn scaled, every texture row of the run is the same). Returns how
// many there are.
constexpr std::size_t kMaxBandPieces = 20;
using BandPieces = std::array<BandPiece, kMaxBandPieces>;
std::size_t bandPieces(const Band& band, int from, int to, bool tiled, BandPieces& pieces);

// The longest runs of equal columns and of equal rows of a 32-bit picture,
// kept when together they would save at least `minimumSaved` pixels; no
// runs for other formats.
Bands findBands(SDL_Surface* picture, std::size_t minimumSaved);

// The picture with each run reduced to its first tile.
SurfacePtr collapseBands(SDL_Surface* picture, const Bands& bands);

}  // namespace castaway::engine
