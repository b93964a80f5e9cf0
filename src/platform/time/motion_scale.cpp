#include "platform/time/motion_scale.h"

#include "platform/context/game_context.h"

namespace castaway {

namespace {

// One per game, so tests and parallel games keep their own.
struct MotionSetting {
  bool reduced = false;
};

}  // namespace

double motionScale() {
  return reducedMotion() ? kReducedMotionScale : 1.0;
}

void setReducedMotion(bool reduced) {
  game().get<MotionSetting>().reduced = reduced;
}

bool reducedMotion() {
  // Tweens made with no game installed (the time layer's own tests and
  // benchmarks) keep full motion rather than make a game for it.
  if (detail::currentGame == nullptr) return false;
  return game().get<MotionSetting>().reduced;
}

double scaledMotion(double seconds) {
  return seconds * motionScale();
}

}  // namespace castaway
