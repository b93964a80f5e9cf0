#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace castaway {

// Whether two short texts (save tags, achievement ids, file names) are
// equal, compared inline: the hot save paths compare a few dozen of them a
// night, and a call to memcmp costs more than the comparison itself. Up to
// 8 bytes go one by one, longer texts by 8-byte loads, the last one
// overlapping the one before.
inline bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  const auto load = [](const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
  };
  std::uint64_t diff = 0;
  std::size_t i = 0;
  for (; i + 8 < n; i += 8) diff |= load(a.data() + i) ^ load(b.data() + i);
  diff |= load(a.data() + n - 8) ^ load(b.data() + n - 8);
  return diff == 0;
}

}  // namespace castaway
