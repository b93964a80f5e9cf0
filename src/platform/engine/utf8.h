#pragma once

#include <cstddef>
#include <string_view>

namespace castaway::engine {

// One decoded character: its code point and how many bytes it took.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 1;
};

// Decodes the character that starts at byte `at` (at < text.size()). A
// malformed or cut-off sequence reads as U+FFFD one byte long, so a walk
// over any bytes always ends.
Utf8Char decodeUtf8(std::string_view text, std::size_t at);

// Number of characters (code points) in the text.
std::size_t utf8Length(std::string_view text);

// Chinese, Japanese and Korean characters and their punctuation: scripts
// written without spaces, where a line may break between any two characters.
bool isCjk(char32_t code);

// Characters that must not start a line (closing marks, small kana, the
// long-vowel mark) and ones that must not end it (opening brackets).
bool forbiddenAtLineStart(char32_t code);
bool forbiddenAtLineEnd(char32_t code);

}  // namespace castaway::engine
