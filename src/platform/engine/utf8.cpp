/*
 * Decodes UTF-8 one character at a time and sorts code points for line breaking. decodeUtf8()
 * reports how many bytes it used, so a caller such as utf8Length() walks a text by adding that
 * length to its position. The three tests work on the decoded code point and keep no state.
 */
#include "platform/engine/utf8.h"

#include <algorithm>
#include <array>

namespace castaway::engine {

Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
  // A length of 1 makes the caller retry at the very next byte, so a good character right after a
  // broken sequence is still found.
  constexpr Utf8Char bad{0xFFFD, 1};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  // The high bits of the lead byte give the length, its low bits the top of the code point. For C3
  // A9 the lead leaves 3, and the loop below makes (3 << 6) | 0x29 = 0xE9, é.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return bad;
  }
  // Must come before the loop, which reads the following bytes without a bounds check.
  if (at + length > text.size()) return bad;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return bad;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr std::array<char32_t, 5> kMinimum = {0, 0, 0x80, 0x800, 0x10000};
  // kMinimum is indexed by length. C0 80 decodes to 0, below the 0x80 that two bytes must reach,
  // so it is refused.
  if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return bad;
  }
  return {code, length};
}

// Each byte that decodeUtf8() refuses counts as one character.
std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += decodeUtf8(text, i).length) ++count;
  return count;
}

bool isCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul Jamo
         (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
         (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
         (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x3100 && c <= 0x31FF) ||  // bopomofo, kana extensions
         (c >= 0x3200 && c <= 0x4DBF) ||  // enclosed, extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms, half-width kana
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// The ASCII marks are listed too, so a "!" typed after a CJK character stays on its line.
bool forbiddenAtLineStart(char32_t c) {
  static constexpr char32_t kClosing[] = {
      U'、', U'。', U'，', U'．', U'：', U'；', U'？', U'！', U'）', U'」', U'』',
      U'】', U'〉', U'》', U'〕', U'］', U'｝', U'ー', U'…',  U'‥',  U'・', U'ぁ',
      U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ァ', U'ィ',
      U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U',',
      U'.',  U'!',  U'?',  U';',  U':',  U')',  U']',  U'}',  U'%'};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool forbiddenAtLineEnd(char32_t c) {
  static constexpr char32_t kOpening[] = {U'（', U'「', U'『', U'【', U'〈', U'《',
                                          U'〔', U'［', U'｛', U'(',  U'[',  U'{'};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

}  // namespace castaway::engine
