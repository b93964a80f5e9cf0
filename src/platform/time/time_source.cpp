#include "platform/time/time_source.h"

#include <algorithm>
#include <cmath>

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

TimeSource::TimeSource() : timers_(clock_), tweens_(clock_) {}

std::shared_ptr<AnimationController> TimeSource::makeAnimator(
    Owner owner, std::shared_ptr<const AnimatorAsset> asset, PropertyResolver resolver) {
  auto controller = std::make_shared<AnimationController>(std::move(owner), std::move(asset),
                                                          std::move(resolver));
  attach(controller);
  return controller;
}

void TimeSource::attach(const std::shared_ptr<AnimationController>& controller) {
  if (controller == nullptr) return;
  const bool known = std::any_of(animators_.begin(), animators_.end(), [&](const Animated& a) {
    return a.controller.lock() == controller;
  });
  if (!known) animators_.push_back(Animated{controller, clock_.now()});
}

void TimeSource::stepAnimated(double to) {
  clock_.setNow(to);
  tweens_.stepTo(to);
  // By index: an event may make a new controller, which catches up here.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    const std::shared_ptr<AnimationController> controller = animators_[i].controller.lock();
    if (controller == nullptr) continue;
    const double from = animators_[i].clockAt;
    animators_[i].clockAt = std::max(to, from);
    if (to <= from) continue;
    clock_.setNow(from);
    controller->step(to - from, &clock_);
    clock_.setNow(to);
  }
  std::erase_if(animators_, [](const Animated& a) {
    const auto controller = a.controller.lock();
    return controller == nullptr || !controller->owner().alive();
  });
  // Tweens started by animation events catch up to the same moment.
  tweens_.stepTo(to);
}

void TimeSource::advance(double dt) {
  if (advancing_) {
    log::warning("time: advance called from inside a step; ignored");
    return;
  }
  if (!(dt >= 0.0) || std::isinf(dt)) {
    log::warning("time: a step of ", dt, " s is not valid; using 0");
    dt = 0.0;
  }
  advancing_ = true;
  const double start = clock_.now();
  const double target = start + dt;
  timers_.beginAdvance();
  // Stop at each delayed call's moment: bring everything there, then run it
  // (calls held from the last step stand for this step's start). A call
  // that a tween or an animation event schedules on the way may fall due
  // inside the step too, even before the moment everything was brought to:
  // it still runs at its own moment, and the step is then brought to its
  // end once more.
  do {
    while (timers_.nextRunnable() <= target) {
      stepAnimated(std::max(timers_.nextRunnable(), start));
      timers_.runDue();
    }
    stepAnimated(target);
  } while (timers_.nextRunnable() <= target);
  clock_.countStep(dt);
  advancing_ = false;
}

bool TimeSource::isAnimating() const {
  if (tweens_.isAnimating()) return true;
  return std::any_of(animators_.begin(), animators_.end(), [](const Animated& a) {
    const auto controller = a.controller.lock();
    return controller != nullptr && controller->isPlaying();
  });
}

bool TimeSource::isSettling() const {
  if (tweens_.isSettling()) return true;
  return std::any_of(animators_.begin(), animators_.end(), [](const Animated& a) {
    const auto controller = a.controller.lock();
    return controller != nullptr && controller->isSettling();
  });
}

double TimeSource::nextDueIn() const {
  const double next = std::min(timers_.nextDue(), tweens_.nextChange());
  if (next == Scheduler::kNever) return Scheduler::kNever;
  return std::max(next - clock_.now(), 0.0);
}

TimeSource& gameTime() {
  return game().get<TimeSource>();
}

}  // namespace castaway
