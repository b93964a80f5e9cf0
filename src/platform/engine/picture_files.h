#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/geometry.h"

namespace castaway::engine {

// The file of a picture: "<dir>/<name>" as given, else with ".png", else
// with ".svg". Empty when there is none (or the name tries to leave the
// folder).
std::string findPictureFile(std::string_view name, const std::string& dir);

// Native picture sizes read from the files, without any renderer (headless
// runs need them for "native size" too). A missing or unreadable picture is
// logged once and has no size.
class PictureSizes {
 public:
  explicit PictureSizes(std::string dir) : dir_(std::move(dir)) {}
  bool size(std::string_view name, Vec2& out);
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::map<std::string, std::optional<Vec2>, std::less<>> known_;
};

}  // namespace castaway::engine
