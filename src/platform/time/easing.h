#pragma once

namespace castaway {

// The easing curves of the game's tweens: pure functions from progress
// t in [0, 1] to eased progress, each 0 at t = 0 and exactly 1 at t = 1.
enum class Ease { linear, outCubic, outBack };

// Constant speed.
float easeLinear(float t);
// Fast start, gentle stop: 1 - (1 - t)^3.
float easeOutCubic(float t);
// Runs past the end and settles back (overshoot 1.70158, about 10 % past).
float easeOutBack(float t);

// The curve of `ease` at t; t is clamped to [0, 1] first.
float applyEase(Ease ease, float t);

}  // namespace castaway
