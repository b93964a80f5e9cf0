#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "platform/engine/sdl_handles.h"

namespace castaway::engine {

// Vector art drawn at `width` x `height` pixels (an SVG of its own size
// times the output's density). The art is scaled alike in both directions
// and just enough to reach every edge: shapes that fill the art to its
// border cover the border pixels wholly, even when the two sizes round
// differently (600 x 485 at 0.8667 is 520 x 420, not 519.6 x 420). Null
// when the file cannot be read.
SurfacePtr drawVector(const std::string& path, int width, int height);

// Whether every pixel of the picture is fully opaque, so that it may be
// copied instead of blended and hides what lies under it. A format without
// alpha (and no colour key) is; a 32-bit one when every alpha is full. Any
// other format counts as see-through, which is never wrong, only slower.
//
// Vector art (`vector`) may also be opaque art with seams: where two
// shapes meet along a line that falls inside a pixel, the rasteriser
// leaves that pixel a little see-through (two shapes cover at least 3/4 of
// it, three meeting at a corner at least 70 %). Art whose every pixel is
// covered that much, and at most one in fifty short of full, is taken for
// opaque: the seams are made whole, so no backdrop shows through them.
bool makeOpaque(SDL_Surface* picture, bool vector);

}  // namespace castaway::engine
