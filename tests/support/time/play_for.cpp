/*
 * Steps the current game's time on by a whole number of equal frames.
 */
#include "support/time/play_for.h"

#include <cmath>

#include "platform/time/time_source.h"

namespace castaway::testing {

void playFor(double seconds, double frame, const std::function<void()>& afterEachFrame) {
  // 0.1 s in frames of 1/60 s gives 6 frames.
  const auto frames = static_cast<int>(std::lround(seconds / frame));
  for (int i = 0; i < frames; ++i) {
    gameTime().advance(frame);
    if (afterEachFrame) afterEachFrame();
  }
}

}  // namespace castaway::testing
