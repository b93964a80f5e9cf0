/*
 * Holds the fixed table of clips and turns each recipe into an Ogg file on disk. A recipe supplies
 * the render function, peak and quality; writeClip renders the sound, scales it, encodes it in
 * memory and only then touches the folder. The clip's name drives both its file name and its
 * stream serial, so renaming a clip changes both.
 */
#include "catalog.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "effects.h"
#include "music.h"
#include "ogg_file.h"

namespace castaway::sfxgen {

namespace {

// Effects peak near -4 dBFS, the often-heard button lower still, the
// night's ambience lower again; music a little lower again, as it plays
// under everything else.
constexpr float kSingleVolume = 0.4f;  // SoundMgr plays eating and drinking at this
// The size must match the rows: extra rows fail to compile, while missing ones leave empty recipes
// whose render pointer is null. Rows that omit the last value get playedAt 1.
constexpr std::array<ClipRecipe, 16> kCatalog = {{
    {"sfx/btn", effects::button, ClipKind::effect, 0.45f, 0.4, nullptr},
    {"sfx/drawcard", effects::drawCard, ClipKind::effect, 0.55f, 0.4, nullptr},
    {"sfx/ssr", effects::ssrFanfare, ClipKind::effect, 0.63f, 0.4, nullptr},
    {"sfx/dead", effects::death, ClipKind::effect, 0.63f, 0.4, nullptr},
    {"sfx/achievementTip", effects::achievementTip, ClipKind::effect, 0.6f, 0.4, nullptr},
    {"sfx/gear", effects::gear, ClipKind::effect, 0.55f, 0.4, nullptr},
    {"sfx/lever", effects::lever, ClipKind::effect, 0.6f, 0.4, nullptr},
    {"sfx/eat1", effects::eating, ClipKind::effect, 0.6f, 0.7, nullptr, kSingleVolume},
    {"sfx/drink1", effects::drinking, ClipKind::effect, 0.6f, 0.4, nullptr, kSingleVolume},
    {"sfx/night", effects::night, ClipKind::effect, 0.3f, 0.4, nullptr},
    {"sfx/morning", effects::morning, ClipKind::effect, 0.5f, 0.4, nullptr},
    {"sfx/refuse", effects::refusal, ClipKind::effect, 0.5f, 0.4, nullptr},
    {"sfx/firstaid", effects::firstAid, ClipKind::effect, 0.55f, 0.4, nullptr},
    {"sfx/Focus on This", music::islandLoop, ClipKind::music, 0.56f, 0.3, music::islandLoopFrames},
    {"sfx/hakujo_rensa", music::endingTheme, ClipKind::music, 0.56f, 0.3, nullptr},
    {"sfx/lament", music::lament, ClipKind::music, 0.5f, 0.3, music::lamentFrames},
}};

}  // namespace

std::span<const ClipRecipe> catalog() {
  return kCatalog;
}

// Matches the full name exactly, folder and case included, so "btn" finds nothing where "sfx/btn"
// does. The pointer refers to the static table and stays valid for the whole run.
const ClipRecipe* findRecipe(std::string_view name) {
  for (const ClipRecipe& recipe : kCatalog) {
    if (recipe.name == name) return &recipe;
  }
  return nullptr;
}

std::string fileNameOf(std::string_view clipName) {
  constexpr std::string_view kFolder = "sfx/";
  // A name without the folder passes through unchanged.
  if (clipName.starts_with(kFolder)) clipName.remove_prefix(kFolder.size());
  return std::string(clipName) + ".ogg";
}

std::uint32_t serialOf(std::string_view clipName) {
  // FNV-1a over the name.
  std::uint32_t hash = 2166136261u;
  for (const char c : clipName) {
    // Without the cast, a byte above 127 would sign-extend where char is signed, and the serial
    // would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

Sound renderClip(const ClipRecipe& recipe) {
  Sound sound = recipe.render();
  normalise(sound, recipe.peak);
  return sound;
}

bool writeClip(const ClipRecipe& recipe, const std::string& folder, std::string& why) {
  const Sound sound = renderClip(recipe);
  const auto bytes = encodeOgg(sound, recipe.quality, serialOf(recipe.name), why);
  if (!bytes) return false;
  std::error_code ec;
  // A failure here isn't checked: it surfaces below, when the file can't be opened.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = std::filesystem::path(folder) / fileNameOf(recipe.name);
  // Written beside the target first, so a failed run never leaves half a clip.
  const std::filesystem::path temporary = path.string() + ".part";
  {
    // The inner scope closes the stream, flushing it before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    if (!out) {
      why = "cannot write " + temporary.string();
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    why = "cannot replace " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace castaway::sfxgen
