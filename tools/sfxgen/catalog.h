#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound.h"

namespace castaway::sfxgen {

// How one of the game's clips is made.
struct ClipRecipe {
  std::string_view name;  // the name the game plays it by, e.g. "sfx/btn"
  Sound (*render)();
  float peak;      // loudest sample after rendering, well below full scale
  double quality;  // Vorbis quality, 0 smallest to 1 best
  bool loops;      // music whose end joins its start
};

// Every clip the game plays, effects first, then the music.
std::span<const ClipRecipe> catalog();

// The recipe of a clip name, or null.
const ClipRecipe* findRecipe(std::string_view name);

// File name of a clip inside the sfx folder: "sfx/btn" gives "btn.ogg".
std::string fileNameOf(std::string_view clipName);

// A stable Ogg stream serial for a clip, taken from its name.
std::uint32_t serialOf(std::string_view clipName);

// Renders a clip and brings it to its peak.
Sound renderClip(const ClipRecipe& recipe);

// Renders, encodes and writes one clip into `folder`. False with a reason on failure.
bool writeClip(const ClipRecipe& recipe, const std::string& folder, std::string& why);

}  // namespace castaway::sfxgen
