#pragma once

#include "platform/engine/node.h"
#include "platform/engine/widgets.h"

namespace castaway::engine {

// The particle effect's small simulation, free of drawing: dots leave
// `origin` (in the node's frame) in random directions, fall under gravity and
// fade from `color` to `endColor` over their life. The random draws come
// from the effect's own seed, so a burst looks the same every run and the
// game's random source is untouched.

// Starts a new burst (replacing one that is still flying).
void startBurst(ParticleEffect& effect, Vec2 origin);
// Moves the dots on; dots past their life are removed and the effect stops
// playing when none is left.
void stepBurst(ParticleEffect& effect, float dt);

// Shows the node and plays its effect from the centre of its rectangle.
bool playParticles(Node& node);
// Hides the node and clears its dots.
bool hideParticles(Node& node);

// Per-frame update of one effect node: starts a burst when the node has just
// been shown (for effects that play on show), clears it when hidden, steps it
// otherwise. Returns whether dots are still flying.
bool updateParticles(Node& node, float dt);

}  // namespace castaway::engine
