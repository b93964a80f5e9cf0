/*
 * Builds a sequence by adding steps in play order, each builder returning the same sequence so
 * that calls chain, and adds up how long the steps last.
 */
#include "platform/time/tween.h"

#include <cmath>

namespace castaway {

Sequence& Sequence::append(Tween tween) {
  steps_.emplace_back(std::move(tween));
  return *this;
}

Sequence& Sequence::interval(double seconds) {
  steps_.emplace_back(Hold{seconds});
  return *this;
}

Sequence& Sequence::callback(std::function<void()> call) {
  steps_.emplace_back(Call{std::move(call)});
  return *this;
}

Sequence& Sequence::onComplete(std::function<void()> call) {
  onComplete_ = std::move(call);
  return *this;
}

double Sequence::length() const {
  // Negative and not-a-number times count as 0: a delay of -1 with a duration of 2 adds 2.
  const auto positive = [](double s) { return s > 0.0 ? s : 0.0; };
  double total = 0.0;
  for (const Step& step : steps_) {
    if (const auto* tween = std::get_if<Tween>(&step)) {
      total += positive(tween->delay) + positive(tween->duration);
    } else if (const auto* hold = std::get_if<Hold>(&step)) {
      total += positive(hold->seconds);
    }
  }
  return total;
}

}  // namespace castaway
