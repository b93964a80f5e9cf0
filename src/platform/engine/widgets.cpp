/*
 * Maps a bar's value to its filled share, clamped to 0 to 1; an empty range gives 0 or 1.
 */
#include "platform/engine/widgets.h"

#include <algorithm>

namespace castaway::engine {

float ValueBar::fraction() const {
  if (max <= min) return value >= max ? 1.0f : 0.0f;
  return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

}  // namespace castaway::engine
