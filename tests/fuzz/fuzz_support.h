#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"

// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput, which
// libFuzzer calls with generated inputs (make fuzz) and the replay driver
// with the files of the target's corpus (the suite).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace castaway::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Readers log every problem they meet; the fuzzers need none of it.
inline void quietLog() {
  static const bool quiet = [] {
    log::setLevel(log::Level::off);
    return true;
  }();
  (void)quiet;
}

// A property every input must keep; a broken one stops the run like a crash,
// so that libFuzzer keeps the input.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace castaway::fuzz
