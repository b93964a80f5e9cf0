#pragma once

#include <string>
#include <string_view>

namespace castaway::engine {

// The family that covers Latin, Chinese and Japanese in one font.
inline constexpr std::string_view kFontFamily = "WenQuanYi Micro Hei";

// The font file to use: `overridePath` when it is set and readable (the
// fontPath setting), else the file fontconfig matches for kFontFamily.
// Empty when neither gives a readable file; the reason is logged.
//
// fontconfig reads its whole configuration and a hundred files to answer,
// longer than the rest of the start: with a `memoFile`, its answer is
// written there and read back on later starts, as long as it still names
// a readable font file; when it does not (the font was removed, the file
// is damaged), fontconfig is asked again and the memo rewritten.
std::string findFontFile(std::string_view overridePath, const std::string& memoFile = {});
// Whether the file starts as a TrueType, OpenType or font collection does.
bool looksLikeFontFile(const std::string& path);

}  // namespace castaway::engine
