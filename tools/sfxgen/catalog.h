#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound.h"

namespace castaway::sfxgen {

// A short effect (mono, on the effect players) or music (stereo, on the
// music player).
enum class ClipKind { effect, music };

// How one of the game's clips is made.
struct ClipRecipe {
  std::string_view name;  // the name the game plays it by, e.g. "sfx/btn"
  Sound (*render)();
  ClipKind kind;
  float peak;      // loudest sample after rendering, well below full scale
  double quality;  // Vorbis quality, 0 smallest to 1 best
  // Music whose end joins its start: its exact length in frames; null for a
  // clip played once.
  std::size_t (*loopFrames)();
  // The volume the game plays it at: 1 for effects and music, the dedicated
  // players' 0.4 for eating and drinking (SoundMgr::SINGLE_EFT_VOLUME).
  float playedAt = 1.0f;

  bool loops() const { return loopFrames != nullptr; }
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
