/*
 * Plays one animation state at a time, with a second, outgoing one during a cross-fade, and writes
 * the sampled curve values to nodes through setters. start() replaces the current layer; step()
 * then moves the layers from event to event, posing the nodes before each handler runs and once
 * more at the end. Layers hold only positions, while the clips stay in the shared asset. Curves of
 * different states that name the same property share one binding, which is what lets a fade blend
 * them.
 */
#include "platform/time/animation_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/time/vec2.h"

namespace castaway {

namespace {

// Handlers that keep switching states at one moment (each new state firing
// an event that switches again) would never let a step end; past this many
// switches within one step, the rest of the step is dropped.
constexpr int kMaxSwitchesPerStep = 256;

// Stands in for the clip of a layer with state -1, so clip() can return a reference without a null
// case.
const AnimationClip kNoClip{};

}  // namespace

AnimationController::AnimationController(Owner owner, std::shared_ptr<const AnimatorAsset> asset,
                                         PropertyResolver resolver)
    : owner_(std::move(owner)), asset_(std::move(asset)), resolver_(std::move(resolver)) {
  if (asset_ == nullptr) asset_ = std::make_shared<const AnimatorAsset>();
  // Must come before play(), which poses the object through curveBindings_.
  rebind();
  if (!asset_->defaultState.empty()) play(asset_->defaultState);
}

// Builds one binding per distinct (path, property) pair and, for each state, a list that maps
// curve i to its binding. If two states both animate "mask" "alpha", both lists hold the same
// index. Values reach newly resolved nodes at the next applyPose(), not here.
void AnimationController::rebind() {
  bindings_.clear();
  curveBindings_.assign(asset_->states.size(), {});
  for (std::size_t s = 0; s < asset_->states.size(); ++s) {
    const AnimatorAsset::State& state = asset_->states[s];
    for (const Curve& curve : state.clip.curves) {
      auto found = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.path == curve.path && b.property == curve.property;
      });
      if (found == bindings_.end()) {
        Binding binding{curve.path, curve.property, {}};
        if (resolver_) binding.to = resolver_(curve.path, curve.property);
        // A binding without a setter is kept, so the indexes still match the curves; applyPose()
        // passes over it.
        if (!binding.to.set) {
          log::warning("animation: state \"", state.name, "\": nothing to animate at \"",
                       curve.path, "\" property \"", curve.property, "\"");
        }
        bindings_.push_back(std::move(binding));
        // push_back() may reallocate and invalidate `found`, so it is taken afresh.
        found = bindings_.end() - 1;
      }
      curveBindings_[s].push_back(static_cast<std::size_t>(found - bindings_.begin()));
    }
  }
  pose_.assign(bindings_.size(), 0.0f);
  posed_.assign(bindings_.size(), 0);
}

void AnimationController::bindOperation(std::string name, std::function<void()> operation) {
  operations_[std::move(name)] =
      std::make_shared<const std::function<void()>>(std::move(operation));
}

void AnimationController::setOperationFallback(std::function<bool(std::string_view)> fallback) {
  fallback_ =
      fallback ? std::make_shared<const std::function<bool(std::string_view)>>(std::move(fallback))
               : nullptr;
}

bool AnimationController::hasState(std::string_view name) const {
  return asset_->indexOf(name) >= 0;
}

const AnimationClip& AnimationController::clip(const Layer& layer) const {
  if (layer.state < 0) return kNoClip;
  return asset_->states[static_cast<std::size_t>(layer.state)].clip;
}

double AnimationController::stateSpeed(const Layer& layer) const {
  if (layer.state < 0) return 0.0;
  return asset_->states[static_cast<std::size_t>(layer.state)].speed;
}

bool AnimationController::start(std::string_view state, double fadeSeconds) {
  const int index = asset_->indexOf(state);
  if (index < 0) {
    log::warning("animation: no state \"", state, "\" to play");
    return false;
  }
  // With nothing playing there is nothing to fade from, so the state starts at full weight.
  const bool fade = fadeSeconds > 0.0 && current_.state >= 0;
  // There are only two layers: a fade begun during another keeps the state that was fading in, at
  // its present time, and drops the one that was fading out.
  previous_ = fade ? current_ : Layer{};
  fading_ = fade;
  fadeLength_ = fade ? fadeSeconds : 0.0;
  fadeElapsed_ = 0.0;
  current_ = Layer{};
  current_.state = index;
  // Counts a restart of the same state too, which step() could not tell by comparing state
  // indexes.
  ++generation_;
  applyPose();
  return true;
}

bool AnimationController::play(std::string_view state) {
  return start(state, 0.0);
}

bool AnimationController::crossFade(std::string_view state, double seconds) {
  return start(state, std::isnan(seconds) ? 0.0 : seconds);
}

bool AnimationController::crossFadeNormalized(std::string_view state, double fraction) {
  const int index = asset_->indexOf(state);
  // A fraction of 0.25 of a 2 second clip gives 0.5 seconds. An unknown name gets length 0 and is
  // refused and logged by start().
  const double length =
      index < 0 ? 0.0 : asset_->states[static_cast<std::size_t>(index)].clip.duration;
  return crossFade(state, fraction * length);
}

void AnimationController::setSpeed(double speed) {
  // Written as a negation so that NaN is caught along with negative speeds.
  if (!(speed >= 0.0)) {
    log::warning("animation: speed ", speed, " is not valid; using 0");
    speed = 0.0;
  }
  speed_ = speed;
}

std::string_view AnimationController::state() const {
  if (current_.state < 0) return {};
  return asset_->states[static_cast<std::size_t>(current_.state)].name;
}

double AnimationController::stateTime() const {
  return current_.local;
}

double AnimationController::normalizedTime() const {
  const double duration = clip(current_).duration;
  if (current_.state < 0) return 0.0;
  // A clip of no length counts as finished, which also avoids dividing by 0.
  if (duration <= 0.0) return 1.0;
  return static_cast<double>(current_.loop) + current_.local / duration;
}

float AnimationController::blendWeight() const {
  if (!fading_ || fadeLength_ <= 0.0) return 1.0f;
  return static_cast<float>(std::clamp(fadeElapsed_ / fadeLength_, 0.0, 1.0));
}

bool AnimationController::isPlaying() const {
  if (!owner_.alive() || current_.state < 0 || !(speed_ > 0.0)) return false;
  return fading_ || (!current_.ended && stateSpeed(current_) > 0.0);
}

bool AnimationController::isSettling() const {
  return isPlaying() && (fading_ || !clip(current_).loop);
}

// Moves a layer by up to `seconds` of clip time but stops at the first event, so the caller can
// run it and call again with the rest. In a looping 2 second clip with an event at 1.5, moving 3
// seconds from 1.0 returns {0.5, 0}; the next call, with 2.5 left, wraps and returns {2.0, 0}.
AnimationController::Advance AnimationController::advanceLayer(Layer& layer, double seconds,
                                                               bool events) const {
  const AnimationClip& c = clip(layer);
  double used = 0.0;
  while (!layer.ended) {
    const double left = seconds - used;
    if (events && layer.cursor < c.events.size()) {
      // The cursor's event lies at or after the current position.
      const double at = std::max(c.events[layer.cursor].time, layer.local);
      if (at - layer.local <= left) {
        used += at - layer.local;
        layer.local = at;
        // The cursor moves past the event before the handler runs, so the event does not fire
        // twice in one loop.
        return {used, static_cast<int>(layer.cursor++)};
      }
    }
    const double toEnd = c.duration - layer.local;
    // Landing exactly on the end counts as reaching it: the clip ends or wraps. An event at that
    // time has already been returned by the check above.
    if (left < toEnd) {
      layer.local += left;
      break;
    }
    if (!c.loop) {
      layer.local = c.duration;
      layer.ended = true;
      break;
    }
    used += toEnd;
    ++layer.loop;
    layer.local = 0.0;
    layer.cursor = 0;
    if (!events || c.events.empty()) {
      // Nothing to fire: whole loops can be skipped at once.
      const double rest = std::max(seconds - used, 0.0);
      // With 5 seconds left of a 2 second clip, 2 loops are skipped and the position becomes 1.
      // The division relies on looping clips having a duration above 0, which readState() checks.
      const double loops = std::floor(rest / c.duration);
      layer.loop += static_cast<std::int64_t>(loops);
      layer.local = std::clamp(rest - loops * c.duration, 0.0, c.duration);
      break;
    }
  }
  return {seconds, -1};
}

// Takes wall seconds. The outgoing state also moves at its own speed, but the fade follows the
// controller's speed alone: 0.2 seconds at speed 0.5 add 0.1 to the fade, while an outgoing state
// of speed 2 moves 0.2.
void AnimationController::advanceFade(double wall) {
  if (!fading_) return;
  const double scaled = wall * speed_;
  advanceLayer(previous_, scaled * stateSpeed(previous_), false);
  fadeElapsed_ += scaled;
  if (fadeElapsed_ >= fadeLength_) {
    fading_ = false;
    previous_ = Layer{};
  }
}

void AnimationController::step(double dt, FrameClock* clock) {
  if (stepping_) {
    log::warning("animation: a controller was stepped from its own event; ignored");
    return;
  }
  // Negative and NaN steps become 0; such a step can still fire an event lying exactly at the
  // current position.
  if (!(dt >= 0.0)) dt = 0.0;
  if (!owner_.alive() || current_.state < 0 || !(speed_ > 0.0)) return;
  // An ended state still needs stepping while a fade changes its weight.
  if (current_.ended && !fading_) return;
  stepping_ = true;
  const double start = clock != nullptr ? clock->now() : 0.0;
  double wallLeft = dt;
  int switches = 0;
  while (true) {
    const double speed = speed_ * stateSpeed(current_);
    if (!(speed > 0.0)) {
      // The state itself does not move (speed 0 in the file); a fade still does.
      advanceFade(wallLeft);
      break;
    }
    const Advance reached = advanceLayer(current_, wallLeft * speed, true);
    // Converts clip seconds back to wall seconds; min() keeps rounding from making wallLeft
    // negative. Without an event the whole remainder is spent, even if the clip ended early, so
    // the fade gets its full time.
    const double wall = reached.event >= 0 ? std::min(reached.used / speed, wallLeft) : wallLeft;
    advanceFade(wall);
    wallLeft -= wall;
    if (reached.event < 0) break;

    // The world as it is at the event's moment, then the owner's operation.
    applyPose();
    const std::uint64_t generation = generation_;
    // With a start of 10, a step of 0.5 and 0.2 left, the handler reads 10.3.
    if (clock != nullptr) clock->setNow(start + (dt - wallLeft));
    const ClipEvent& event = clip(current_).events[static_cast<std::size_t>(reached.event)];
    fire(event.operation);
    // The handler may have ended the owner's life, so no further pose is applied.
    if (!owner_.alive()) {
      stepping_ = false;
      return;
    }
    if (generation_ != generation && ++switches > kMaxSwitchesPerStep) {
      log::warning(
          "animation: events keep switching states within one step; the rest of the "
          "step is dropped");
      break;
    }
    // A handler that set the speed to 0 freezes the state at the event; the unused time is
    // dropped.
    if (!(speed_ > 0.0)) break;
  }
  if (clock != nullptr) clock->setNow(start);
  applyPose();
  stepping_ = false;
}

// Collects the values in pose_ first and calls the setters last. In posed_, 0 means no value, 1
// one from the outgoing state and 2 one written by the current state.
void AnimationController::applyPose() {
  if (current_.state < 0) return;
  std::fill(posed_.begin(), posed_.end(), 0);
  // Sampling a layer: the time within its clip.
  const auto sampleLayer = [this](const Layer& layer, auto&& use) {
    const AnimationClip& c = clip(layer);
    const auto& bound = curveBindings_[static_cast<std::size_t>(layer.state)];
    for (std::size_t i = 0; i < c.curves.size(); ++i)
      use(bound[i], c.curves[i].sample(layer.local));
  };
  if (fading_ && previous_.state >= 0) {
    sampleLayer(previous_, [this](std::size_t b, float v) {
      pose_[b] = v;
      posed_[b] = 1;
    });
  }
  const float weight = blendWeight();
  sampleLayer(current_, [this, weight](std::size_t b, float v) {
    // Blends only where the outgoing state gave a value: from 1 towards 0 at weight 0.25 gives
    // 0.75.
    pose_[b] = posed_[b] == 1 ? lerp(pose_[b], v, weight) : v;
    posed_[b] = 2;
  });
  for (std::size_t b = 0; b < bindings_.size(); ++b) {
    const PropertyBinding& to = bindings_[b].to;
    if (posed_[b] != 0 && to.set && to.target.alive()) to.set(pose_[b]);
  }
}

void AnimationController::fire(const std::string& operation) {
  // Copies of the shared handles: a handler may rebind its own name.
  if (const auto it = operations_.find(operation); it != operations_.end()) {
    const Operation run = it->second;
    // An empty function still counts as bound: nothing runs and the fallback is not asked.
    if (*run) (*run)();
    return;
  }
  if (const auto fallback = fallback_; fallback != nullptr && (*fallback)(operation)) return;
  if (std::find(warned_.begin(), warned_.end(), operation) == warned_.end()) {
    warned_.push_back(operation);
    log::warning("animation: state \"", state(), "\": no operation \"", operation,
                 "\" for its event");
  }
}

}  // namespace castaway
