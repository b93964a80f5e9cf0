/*
 * Picks the path of the font file for drawing texts, trying the cheapest source first: the
 * caller's override, then a path remembered from an earlier start, then a match for the family
 * (fontconfig's, or the bundled file in a browser build). A source that fails falls through to the
 * next, and the result is empty only when none works. Just the family match is written to the
 * memo, so an override leaves it as it was.
 */
#include "platform/engine/font_locator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace castaway::engine {

namespace {

bool readable(const std::string& path) {
  return std::ifstream(path, std::ios::binary).good();
}

#ifdef __EMSCRIPTEN__

// A browser page has no fontconfig: it ships the family's font, cut down to
// the game's characters, among its assets.
std::string matchFamily() {
  return paths::assetsDir() + "/fonts/castaway.ttf";
}

#else

// What fontconfig matches for the family; it always answers with some font,
// so a different family is reported but still used.
std::string matchFamily() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  std::string file;
  std::string family;
  FcPattern* pattern =
      FcNameParse(reinterpret_cast<const FcChar8*>(std::string(kFontFamily).c_str()));
  if (pattern != nullptr) {
    // Both substitutions must run before FcFontMatch: they apply the configuration's rules and
    // fill in what the pattern leaves open, and the match can be wrong without them.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* value = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value != nullptr) {
        // The string belongs to the match, so it is copied before FcPatternDestroy frees it.
        file = reinterpret_cast<const char*>(value);
      }
      if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr) {
        family = reinterpret_cast<const char*>(value);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  if (!file.empty() && family != kFontFamily) {
    log::warning("font: \"", kFontFamily, "\" is not installed; using ", family, " (", file,
                 "), which may lack Chinese or Japanese characters");
  }
  return file;
}

#endif

// The remembered path, when it still names a font file.
std::string recalled(const std::string& memoFile) {
  std::ifstream in(memoFile, std::ios::binary);
  std::string path;
  // A missing memo, or a first line that is empty or overlong, counts as nothing remembered, and
  // the caller goes on to the full search.
  if (!in || !std::getline(in, path) || path.empty() || path.size() > 4096) return {};
  if (!looksLikeFontFile(path)) {
    log::info("font: the remembered font ", path, " is gone; looking for it again");
    return {};
  }
  return path;
}

void remember(const std::string& memoFile, const std::string& path) {
  // Written aside and renamed, so a start never reads half a path.
  const std::string aside = memoFile + ".new";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << path << '\n';
    // The flush brings out a failed write, such as a full disk, before the rename, so the old memo
    // stays in place.
    if (!out.flush()) {
      log::debug("font: cannot remember the font in ", memoFile);
      return;
    }
  }
  std::error_code ec;
  // With an error code the rename does not throw: a failure costs another search at the next
  // start, not the font just found.
  std::filesystem::rename(aside, memoFile, ec);
  if (ec) log::debug("font: cannot remember the font in ", memoFile, ": ", ec.message());
}

}  // namespace

bool looksLikeFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  if (!in.read(head, 4)) return false;
  const std::string_view tag(head, 4);
  // The explicit length keeps the zero bytes of the first tag; without it the literal would end at
  // its leading zero and be empty.
  return tag == std::string_view("\0\1\0\0", 4) || tag == "OTTO" || tag == "ttcf" || tag == "true";
}

std::string findFontFile(std::string_view overridePath, const std::string& memoFile) {
  if (!overridePath.empty()) {
    const std::string path(overridePath);
    if (readable(path)) return path;
    log::warning("font: the fontPath setting names ", path,
                 ", which cannot be read; looking for the system font");
  }
  if (!memoFile.empty()) {
    if (std::string path = recalled(memoFile); !path.empty()) return path;
  }
  std::string file = matchFamily();
  if (!file.empty() && readable(file)) {
    if (!memoFile.empty()) remember(memoFile, file);
    return file;
  }
  log::error("font: no font found for \"", kFontFamily,
             "\" (install fonts-wqy-microhei or set fontPath); texts are not drawn");
  return {};
}

}  // namespace castaway::engine
