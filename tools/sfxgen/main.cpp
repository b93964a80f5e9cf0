// castaway-sfxgen: renders the game's own sound effects and music into
// Ogg Vorbis files. The output depends on nothing but this code, so running
// it again reproduces the committed clips.
//
//   castaway-sfxgen [--out FOLDER] [--list] [CLIP NAME...]
//
// Without names every clip is written; FOLDER defaults to assets/sfx.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "catalog.h"

namespace {

int usage() {
  std::fputs("usage: castaway-sfxgen [--out FOLDER] [--list] [CLIP NAME...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace castaway::sfxgen;
  std::string folder = "assets/sfx";
  std::vector<const ClipRecipe*> chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out") {
      if (++i >= argc) return usage();
      folder = argv[i];
    } else if (arg == "--list") {
      for (const ClipRecipe& recipe : catalog())
        std::printf("%.*s\n", static_cast<int>(recipe.name.size()), recipe.name.data());
      return 0;
    } else if (arg.starts_with("--")) {
      return usage();
    } else if (const ClipRecipe* recipe = findRecipe(arg)) {
      chosen.push_back(recipe);
    } else {
      std::fprintf(stderr, "castaway-sfxgen: no clip named \"%s\" (see --list)\n", argv[i]);
      return 2;
    }
  }
  if (chosen.empty()) {
    for (const ClipRecipe& recipe : catalog()) chosen.push_back(&recipe);
  }
  int failures = 0;
  for (const ClipRecipe* recipe : chosen) {
    std::string why;
    if (writeClip(*recipe, folder, why)) {
      std::printf("wrote %s/%s\n", folder.c_str(), fileNameOf(recipe->name).c_str());
    } else {
      std::fprintf(stderr, "castaway-sfxgen: %.*s: %s\n", static_cast<int>(recipe->name.size()),
                   recipe->name.data(), why.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
