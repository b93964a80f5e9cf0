#pragma once

#include <cstring>
#include <type_traits>

namespace castaway {

// The bits of a value as another type of the same size, as std::bit_cast
// does; the web build's standard library has no std::bit_cast yet.
template <class To, class From>
To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "bitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace castaway
