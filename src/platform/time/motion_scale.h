#pragma once

namespace castaway {

// How long the screens' slides and scale-ins take, for players who ask for
// less motion: the length of every local move and scale-in the tween
// presets make is multiplied by the game's motion scale. 1 (the default)
// keeps every movement as designed; reduced motion makes them a fifth as
// long, so a panel still arrives where it should and every completion runs.
// Fades, bars, music and timers keep their lengths.
inline constexpr double kReducedMotionScale = 0.2;

// The current game's scale, 1 or kReducedMotionScale.
double motionScale();
void setReducedMotion(bool reduced);
bool reducedMotion();

// `seconds` as the current game's motion scale makes them.
double scaledMotion(double seconds);

}  // namespace castaway
