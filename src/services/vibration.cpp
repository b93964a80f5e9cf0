/*
 * Maps each moment to a pulse length in seconds, looked up only once the player's setting allows
 * it.
 */
#include "services/vibration.h"

#include "platform/context/game_context.h"
#include "platform/engine/haptics.h"
#include "profile/player_settings.h"

namespace castaway {

double buzzSeconds(Buzz moment) {
  switch (moment) {
    case Buzz::draw:
      return 0.02;
    case Buzz::death:
      return 0.4;
    case Buzz::rescue:
      return 0.15;
  }
  // Reached only by a value outside the three cases, which gets the shortest pulse.
  return 0.02;
}

void vibrate(Buzz moment) {
  if (!PlayerSettings::instance().vibrate()) return;
  game().get<engine::Haptics>().pulse(buzzSeconds(moment));
}

}  // namespace castaway
