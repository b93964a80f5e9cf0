/*
 * Finds picture files by name and reads their native size by decoding them once. PictureSizes
 * remembers sizes and failures alike for its whole life, so a file added or changed later goes
 * unnoticed.
 */
#include "platform/engine/picture_files.h"

#include <SDL2/SDL_image.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/engine/sdl_handles.h"

namespace castaway::engine {

std::string findPictureFile(std::string_view name, const std::string& dir) {
  // Any ".." is refused, even inside a name such as "a..b".
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return {};
  for (const char* extension : {"", ".png", ".svg"}) {
    std::string path = dir + "/" + std::string(name) + extension;
    // A name ending in "/" would otherwise test the folder itself.
    if (path.back() == '/') continue;
    if (std::ifstream(path, std::ios::binary).good()) return path;
  }
  return {};
}

bool PictureSizes::size(std::string_view name, Vec2& out) {
  auto it = known_.find(name);
  if (it == known_.end()) {
    std::optional<Vec2> found;
    const std::string path = findPictureFile(name, dir_);
    if (path.empty()) {
      log::warning("picture missing: \"", name, "\" (looked in ", dir_, ")");
    } else if (SurfacePtr surface{IMG_Load(path.c_str())}) {
      found = Vec2{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    } else {
      log::warning("picture unreadable: ", path, ": ", IMG_GetError());
    }
    // An empty optional records the failure, which keeps the warning to one per name.
    it = known_.emplace(std::string(name), found).first;
  }
  if (!it->second) return false;
  out = *it->second;
  return true;
}

}  // namespace castaway::engine
