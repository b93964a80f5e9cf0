/*
 * Looks names up as string_view; only a miss pays for the load and for an owned copy of the name.
 */
#include "platform/audio/clip_cache.h"

namespace castaway::audio {

ClipRef ClipCache::get(std::string_view name, ClipLoader& loader) {
  if (const auto found = clips_.find(name); found != clips_.end()) return found->second;
  ClipRef clip = loader.load(name);
  clips_.emplace(std::string(name), clip);
  return clip;
}

bool ClipCache::contains(std::string_view name) const {
  return clips_.find(name) != clips_.end();
}

}  // namespace castaway::audio
