/*
 * Turns clip names into clips, or into null when a name or its file will not do. Both load() and
 * stream() put the name through relativePath() and prefix the assets folder; one then decodes the
 * file whole, while the other only opens it to note its layout and length. Failures go through
 * report(), which remembers names for as long as the loader lives.
 */
#include "platform/audio/clip_loader.h"

#include <utility>

#include "platform/audio/clip_decoder.h"
#include "platform/audio/clip_reader.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace castaway::audio {

ClipLoader::ClipLoader() : ClipLoader(paths::assetsDir()) {}

ClipLoader::ClipLoader(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::optional<std::string> ClipLoader::relativePath(std::string_view name) {
  // A trailing slash has to be refused here: the loop over the parts ends once nothing follows a
  // slash, so it would miss the empty last part.
  if (name.empty() || name.front() == '/' || name.back() == '/') return std::nullopt;
  for (const char c : name) {
    // Without the cast, bytes of 0x80 and up would be negative where char is signed, and UTF-8
    // names would be refused as control characters.
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  // No part of the path may climb out of the assets folder.
  std::string_view rest = name;
  // Whole parts are compared, so "a/../b" and "a//b" are refused but "a..b" passes.
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return std::string(name) + ".ogg";
}

ClipRef ClipLoader::load(std::string_view name) {
  const auto relative = relativePath(name);
  if (!relative) {
    report(name, "is not a usable clip name");
    return nullptr;
  }
  const std::string path = assetsDir_ + "/" + *relative;
  DecodeResult result = decodeClipFile(path, std::string(name));
  if (!result.clip) {
    report(name, path + " " + result.error);
    return nullptr;
  }
  return std::make_shared<const Clip>(std::move(*result.clip));
}

ClipRef ClipLoader::stream(std::string_view name) {
  const auto relative = relativePath(name);
  if (!relative) {
    report(name, "is not a usable clip name");
    return nullptr;
  }
  const std::string path = assetsDir_ + "/" + *relative;
  std::string why;
  const std::unique_ptr<ClipReader> reader = ClipReader::open(path, why);
  if (!reader) {
    report(name, path + " " + why);
    return nullptr;
  }
  // The reader still stands at its first frame, so it is decoded as it is. The clip that results
  // has no streamPath and is played from memory, under the length limit of decoded clips.
  if (reader->declaredFrames() <= 0) {
    DecodeResult result = decodeClip(*reader, std::string(name));
    if (!result.clip) {
      report(name, path + " " + result.error);
      return nullptr;
    }
    return std::make_shared<const Clip>(std::move(*result.clip));
  }
  Clip clip;
  clip.name = std::string(name);
  clip.sampleRate = reader->sampleRate();
  clip.channels = reader->channels();
  clip.streamPath = path;
  clip.streamFrames = static_cast<std::size_t>(reader->declaredFrames());
  return std::make_shared<const Clip>(std::move(clip));
}

void ClipLoader::report(std::string_view name, std::string_view why) {
  // load() and stream() share this set, so a name that fails in both is logged once.
  if (!reported_.emplace(name).second) return;
  log::warning("audio: cannot load clip \"", name, "\": ", why, "; it plays as silence");
}

}  // namespace castaway::audio
