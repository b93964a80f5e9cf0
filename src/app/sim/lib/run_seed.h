#pragma once

#include <cstdint>

namespace castaway::sim {

// The seed of run number `run` under the command's seed: both are mixed by
// two rounds of splitmix64, so neighbouring runs and neighbouring seeds get
// unrelated generators, and a run's cards depend on nothing but these two
// numbers (not on the thread that plays it).
constexpr std::uint64_t runSeed(std::uint64_t seed, std::uint64_t run) {
  const auto mix = [](std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  return mix(mix(seed) ^ run);
}

}  // namespace castaway::sim
