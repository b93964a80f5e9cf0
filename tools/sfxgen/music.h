#pragma once

#include "sound.h"

// The game's pieces of music, rendered in stereo.
namespace castaway::sfxgen::music {

// The calm island theme of the title and the run: an exact loop of 36 s
// (twelve bars at 80 beats a minute) whose end runs straight into its start.
Sound islandLoop();

// The ending theme: a warmer tune in F that rises and settles on a long
// final chord, played once.
Sound endingTheme();

// Length of the island loop in frames (it holds no lead-in or tail).
std::size_t islandLoopFrames();

// The game over's quiet music after its sting: a slow minor loop of 32 s
// (eight bars at 60 beats a minute), pad and low marimba with a few bells,
// the sea under it, whose end runs straight into its start.
Sound lament();
std::size_t lamentFrames();

}  // namespace castaway::sfxgen::music
