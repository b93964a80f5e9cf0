#pragma once

namespace castaway {

// The moments the phone gives a short pulse, each its own length: a light
// tap for a card drawn, a long one for a death, a firm one for the rescue.
enum class Buzz { draw, death, rescue };

double buzzSeconds(Buzz moment);

// A pulse of the device's vibration for the moment, while the player's
// "vibrate" setting is on (PlayerSettings); nothing on a device without a
// motor (engine::Haptics).
void vibrate(Buzz moment);

}  // namespace castaway
