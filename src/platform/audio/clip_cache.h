#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/clip.h"
#include "platform/audio/clip_loader.h"

namespace castaway::audio {

// Clips kept by name after their first load, so effects heard again and
// again are decoded once. A name whose load found nothing is kept too (as
// no clip), so a missing file is looked for only once.
class ClipCache {
 public:
  // The cached clip of `name`, loading it through `loader` on first use.
  ClipRef get(std::string_view name, ClipLoader& loader);

  bool contains(std::string_view name) const;
  std::size_t size() const { return clips_.size(); }
  // Forgets every clip; players still holding one keep it until they change.
  void clear() { clips_.clear(); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::unordered_map<std::string, ClipRef, NameHash, std::equal_to<>> clips_;
};

}  // namespace castaway::audio
