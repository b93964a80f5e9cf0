#pragma once

#include <cstdint>

namespace castaway {

// The game's uniform random source: xoshiro128** seeded through splitmix64.
// It offers exactly the three forms the rules draw from. Small, copyable and
// fast; every game holds its own, so seeded runs are reproducible per thread.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eedC0ffee) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    for (auto& word : state_) {
      seed += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
  }

  std::uint32_t next() {
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
  }

  // Uniform float in the closed range [0, 1]: both 0 and 1 can come out.
  float value() {
    constexpr float kScale = 1.0f / 16777215.0f;  // 2^24 - 1 steps
    return static_cast<float>(next() >> 8) * kScale;
  }

  // Uniform float between x and y, both ends possible.
  float range(float x, float y) { return x + value() * (y - x); }

  // Uniform integer in the half-open range [a, b); yields a when b <= a.
  // The draw is made in every case, so the sequence does not depend on it.
  std::int32_t range(std::int32_t a, std::int32_t b) {
    const std::uint32_t word = next();
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
    std::uint64_t m = static_cast<std::uint64_t>(word) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
      const std::uint32_t threshold = (0u - span) % span;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(next()) * span;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                     static_cast<std::uint32_t>(m >> 32));
  }

 private:
  static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint32_t state_[4]{};
};

}  // namespace castaway
