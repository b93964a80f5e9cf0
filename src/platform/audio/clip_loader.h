#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/audio/clip.h"

namespace castaway::audio {

// Finds clips by name in the assets folder: "sfx/btn" is the file
// <assets>/sfx/btn.ogg. A clip that is missing or cannot be decoded loads
// as no clip (silence); the first failure of each name is logged, later
// ones quietly, since music is loaded again every time it starts.
class ClipLoader {
 public:
  // Reads from the game's assets folder.
  ClipLoader();
  explicit ClipLoader(std::string assetsDir);

  // The clip decoded whole, as effects are held.
  ClipRef load(std::string_view name);
  // The clip to be streamed while it plays, as music is: only its file is
  // checked (that it opens, its layout and length), nothing is decoded. A
  // file that does not tell its length is decoded whole instead.
  ClipRef stream(std::string_view name);

  // The file of a clip name relative to the assets folder, or nothing for a
  // name that could reach outside it (empty, absolute, "..", backslashes,
  // control characters).
  static std::optional<std::string> relativePath(std::string_view name);

  const std::string& assetsDir() const { return assetsDir_; }

 private:
  void report(std::string_view name, std::string_view why);

  std::string assetsDir_;
  std::unordered_set<std::string> reported_;
};

}  // namespace castaway::audio
