#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace castaway {

// Whether two short texts (save tags, achievement ids, file names) are
// equal, compared inline: the hot save paths compare a few dozen of them a
// night, and a call to memcmp costs more than the comparison itself. Texts
// go by the widest loads that fit (8, 4 or 2 bytes), the last load
// overlapping the one before, so a text of 2 to 8 bytes takes two loads.
inline bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* pa = a.data();
  const char* pb = b.data();
  // The bits that differ between the words of a and b at `at`.
  const auto differ = [pa, pb]<class Word>(Word, std::size_t at) {
    Word wa = 0;
    Word wb = 0;
    std::memcpy(&wa, pa + at, sizeof wa);
    std::memcpy(&wb, pb + at, sizeof wb);
    return static_cast<std::uint64_t>(wa ^ wb);
  };
  if (n < 8) {
    if (n >= 4) return (differ(std::uint32_t{}, 0) | differ(std::uint32_t{}, n - 4)) == 0;
    if (n >= 2) return (differ(std::uint16_t{}, 0) | differ(std::uint16_t{}, n - 2)) == 0;
    return n == 0 || pa[0] == pb[0];
  }
  std::uint64_t diff = 0;
  std::size_t i = 0;
  for (; i + 8 < n; i += 8) diff |= differ(std::uint64_t{}, i);
  diff |= differ(std::uint64_t{}, n - 8);
  return diff == 0;
}

}  // namespace castaway
