#pragma once

#include <cstdint>

namespace castaway {

// How far one step moved the castaway's three needs: each the value after
// the step minus the value before it (a gain above 0, a loss below), so a
// screen shows what the step did without working it out again.
struct NeedChange {
  std::int32_t hp = 0;
  std::int32_t water = 0;
  std::int32_t mind = 0;

  bool any() const { return hp != 0 || water != 0 || mind != 0; }
  bool operator==(const NeedChange&) const = default;
};

}  // namespace castaway
