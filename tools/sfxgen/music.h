#pragma once

#include "sound.h"

// The game's two pieces of music, rendered in stereo.
namespace castaway::sfxgen::music {

// The calm island theme of the title and the run: an exact loop of 36 s
// (twelve bars at 80 beats a minute) whose end runs straight into its start.
Sound islandLoop();

// The ending theme: a warmer tune in F that rises and settles on a long
// final chord, played once.
Sound endingTheme();

// Length of the island loop in frames (it holds no lead-in or tail).
std::size_t islandLoopFrames();

}  // namespace castaway::sfxgen::music
