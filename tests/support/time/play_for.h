#pragma once

#include <functional>

namespace castaway::testing {

// The length of one frame of the main loop.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Moves the current game's time on by `seconds` in frames of `frame`
// seconds, as the main loop does: the number of frames is rounded to the
// nearest whole one. `afterEachFrame`, when given, runs after every frame,
// for a test that watches something from frame to frame.
void playFor(double seconds, double frame = kFrameSeconds,
             const std::function<void()>& afterEachFrame = {});

}  // namespace castaway::testing
