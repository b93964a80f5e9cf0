#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/time/easing.h"
#include "platform/time/owner.h"
#include "platform/time/vec2.h"

namespace castaway {

// A value a tween can read and write: position, scale, alpha, volume, a
// bar's value. The engine and the audio players wrap their fields in these.
template <class T>
struct Property {
  std::function<T()> get;  // may be left empty when a tween gives both ends
  std::function<void(T)> set;
};
using FloatProperty = Property<float>;
using Vec2Property = Property<Vec2>;

// One property animated between two ends. An end left empty is read from
// the property when the tween starts (its delay over, its turn come in a
// sequence): no `from` means "from where it is", no `to` means "back to
// where it is", and the property then jumps to `from` at once.
template <class T>
struct Track {
  Property<T> property;
  std::optional<T> from;
  std::optional<T> to;
};

// A tween as plain data, built by the functions below (or tween_presets.h)
// and handed to TweenRunner::play. It stops quietly, with no callback, once
// its target is gone; onComplete should therefore only reach what the target
// keeps alive, or the tween should go in a Sequence with its own owner.
struct Tween {
  Owner target;
  std::variant<Track<float>, Track<Vec2>> track;
  double duration = 0.0;  // seconds of movement, after the delay
  double delay = 0.0;     // seconds before it starts
  Ease ease = Ease::linear;
  std::function<void()> onComplete;

  // For building a tween in one expression, e.g. inside Sequence::append.
  Tween&& withDelay(double seconds) && {
    delay = seconds;
    return std::move(*this);
  }
  Tween&& withCompletion(std::function<void()> call) && {
    onComplete = std::move(call);
    return std::move(*this);
  }
};

// From where the property is when the tween starts to `to`.
template <class T>
Tween tweenTo(Owner target, Property<T> property, T to, double seconds, Ease ease = Ease::linear) {
  return Tween{
      std::move(target), Track<T>{std::move(property), std::nullopt, to}, seconds, 0.0, ease, {}};
}

// Jumps to `from` when it starts and returns to where the property was.
template <class T>
Tween tweenFrom(Owner target, Property<T> property, T from, double seconds,
                Ease ease = Ease::linear) {
  return Tween{
      std::move(target), Track<T>{std::move(property), from, std::nullopt}, seconds, 0.0, ease, {}};
}

// Between two given ends.
template <class T>
Tween tweenFromTo(Owner target, Property<T> property, T from, T to, double seconds,
                  Ease ease = Ease::linear) {
  return Tween{std::move(target), Track<T>{std::move(property), from, to}, seconds, 0.0, ease, {}};
}

// Tweens, pauses and callbacks played one after another, as one unit: the
// time a step does not use goes on to the next, so a sequence ends at the
// same moment whatever the frame lengths. The whole sequence stops quietly
// when its owner is gone, or when the tween it is playing has lost its target.
class Sequence {
 public:
  struct Hold {
    double seconds;
  };
  struct Call {
    std::function<void()> call;
  };
  using Step = std::variant<Tween, Hold, Call>;

  explicit Sequence(Owner owner) : owner_(std::move(owner)) {}

  Sequence& append(Tween tween);
  // A pause of `seconds` before the next step.
  Sequence& interval(double seconds);
  // Runs `call` when the sequence reaches this point.
  Sequence& callback(std::function<void()> call);
  // Runs when the last step is done (also through complete()).
  Sequence& onComplete(std::function<void()> call);

  // Seconds from start to end.
  double length() const;

  const Owner& owner() const { return owner_; }
  std::vector<Step>& steps() { return steps_; }
  std::function<void()>& completion() { return onComplete_; }

 private:
  Owner owner_;
  std::vector<Step> steps_;
  std::function<void()> onComplete_;
};

}  // namespace castaway
