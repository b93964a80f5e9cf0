#pragma once

#include <string>
#include <string_view>

namespace castaway::engine {

// The family that covers Latin, Chinese and Japanese in one font.
inline constexpr std::string_view kFontFamily = "WenQuanYi Micro Hei";

// The font file to use: `overridePath` when it is set and readable (the
// fontPath setting), else the file fontconfig matches for kFontFamily.
// Empty when neither gives a readable file; the reason is logged.
std::string findFontFile(std::string_view overridePath);

}  // namespace castaway::engine
