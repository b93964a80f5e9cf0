#pragma once

#include "platform/time/tween.h"

namespace castaway {

// The tweens the screens use, with the curves they are usually given. Each
// returns plain data: set its delay or onComplete, then play it.

// Moves and scale-ins last `seconds` times the game's motion scale
// (motion_scale.h): the whole length for a player who keeps full motion.

// Moves to local position `to` from wherever the object is when it starts.
Tween localMove(Owner target, Vec2Property position, Vec2 to, double seconds,
                Ease ease = Ease::linear);

// Jumps to scale `from` and grows to `to` (a panel popping in).
Tween scaleFrom(Owner target, Vec2Property scale, Vec2 from, Vec2 to, double seconds,
                Ease ease = Ease::outBack);
// The same, growing back to the scale the object has when the tween starts.
// A second pop-in started mid-way would stop at the half-grown scale; pass
// the layout scale with the overload above where that can happen.
Tween scaleFrom(Owner target, Vec2Property scale, Vec2 from, double seconds,
                Ease ease = Ease::outBack);

// Fades an image's opacity to `to`; values are kept within [0, 1].
Tween fadeAlpha(Owner target, FloatProperty alpha, float to, double seconds,
                Ease ease = Ease::linear);

// Fades an audio player's volume to `to`; values are kept within [0, 1].
Tween fadeVolume(Owner target, FloatProperty volume, float to, double seconds,
                 Ease ease = Ease::linear);

// Moves a bar's value to `to`.
Tween barValue(Owner target, FloatProperty value, float to, double seconds,
               Ease ease = Ease::linear);

}  // namespace castaway
