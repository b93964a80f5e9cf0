#pragma once

#include "platform/core/random.h"
#include "sound.h"

namespace castaway::sfxgen {

// Pitch of a note number (69 is A at 440 Hz).
double noteHz(double note);

// White noise in [-1, 1] from the generator's fixed-seed source.
float noise(Random& random);

// Adds a decaying sine: amplitude `amp`, decay time constant `tau` seconds,
// a short rise of `attack` seconds so that it never starts on a jump.
void addPartial(Signal& signal, double hz, double amp, double tau, double attack,
                std::size_t start = 0);

// Single struck notes, rendered dry and mono; `velocity` runs from 0 to 1
// and also brightens the tone.
Signal marimba(double hz, double velocity, Random& random);
Signal steelPan(double hz, double velocity);
Signal bell(double hz, double velocity, double ring = 1.0);
Signal woodKnock(double hz, double velocity, Random& random);

// A soft held chord tone that swells in and out over `seconds`.
Signal pad(double hz, double seconds, double velocity);

// A burst of filtered noise: `seconds` long, rising over `attack` and
// falling with time constant `tau`, through a band around `hz`.
Signal noiseBurst(double seconds, double attack, double tau, double hz, double q, Random& random);

}  // namespace castaway::sfxgen
