#include "platform/time/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/core/log.h"

namespace castaway {

namespace detail {

// One playing sequence (a single tween plays as a sequence of one step).
class Playback {
 public:
  Playback(Owner owner, std::vector<Sequence::Step> steps, std::function<void()> onComplete);

  // The runner's bookkeeping: the game time this playback has been advanced
  // to, whether it was ever stepped, and whether it started during the
  // runner's current pass.
  double clockAt = 0.0;
  bool fresh = true;
  bool newInPass = false;

  const Owner& owner() const { return owner_; }
  bool done() const { return done_; }
  double length() const { return length_; }

  void prime();
  // Advances by dt seconds; callbacks see `clock` at start + the time used.
  void advance(double dt, FrameClock* clock, double start) { run(dt, clock, start); }
  void kill() { done_ = true; }
  void complete();
  bool changing() const;
  double waitLeft() const;
  // Its owner and the target of the tween it plays live.
  bool alive() const;

 private:
  void run(double dt, FrameClock* clock, double start);
  void next();
  void startTween(Tween& tween);
  void applyTween(Tween& tween, float progress);
  void invoke(const std::function<void()>& call, FrameClock* clock, double moment);

  Owner owner_;
  std::vector<Sequence::Step> steps_;
  std::function<void()> onComplete_;
  double length_ = 0.0;
  std::size_t index_ = 0;
  double elapsed_ = 0.0;  // seconds into the current step
  bool started_ = false;  // the current tween has its ends
  float fromF_ = 0.0f, toF_ = 0.0f;
  Vec2 fromV_, toV_;
  bool done_ = false;
  bool busy_ = false;
  bool finishNow_ = false;
};

namespace {

double checkedSeconds(double seconds, std::string_view what) {
  if (std::isnan(seconds) || seconds < 0.0) {
    log::warning("tween: ", what, " of ", seconds, " s is not a valid length; using 0");
    return 0.0;
  }
  return seconds;
}

}  // namespace

Playback::Playback(Owner owner, std::vector<Sequence::Step> steps, std::function<void()> onComplete)
    : owner_(std::move(owner)), steps_(std::move(steps)), onComplete_(std::move(onComplete)) {
  for (Sequence::Step& step : steps_) {
    if (auto* tween = std::get_if<Tween>(&step)) {
      tween->delay = checkedSeconds(tween->delay, "delay");
      tween->duration = checkedSeconds(tween->duration, "duration");
      length_ += tween->delay + tween->duration;
    } else if (auto* hold = std::get_if<Sequence::Hold>(&step)) {
      hold->seconds = checkedSeconds(hold->seconds, "interval");
      length_ += hold->seconds;
    }
  }
}

bool Playback::alive() const {
  if (!owner_.alive()) return false;
  if (index_ < steps_.size()) {
    if (const auto* tween = std::get_if<Tween>(&steps_[index_])) return tween->target.alive();
  }
  return true;
}

void Playback::next() {
  ++index_;
  elapsed_ = 0.0;
  started_ = false;
}

void Playback::prime() {
  if (steps_.empty() || !alive()) return;
  auto* tween = std::get_if<Tween>(&steps_.front());
  if (tween == nullptr || tween->delay > 0.0) return;
  startTween(*tween);
  applyTween(*tween, 0.0f);
}

void Playback::startTween(Tween& tween) {
  started_ = true;
  const auto resolve = [](auto& track, auto& from, auto& to) {
    const bool canRead = static_cast<bool>(track.property.get);
    if ((!track.from || !track.to) && !canRead) {
      log::warning("tween: an end is missing and the property cannot be read; it stays put");
    }
    using T = std::decay_t<decltype(from)>;
    const T current = canRead ? track.property.get() : track.to.value_or(track.from.value_or(T{}));
    from = track.from.value_or(current);
    to = track.to.value_or(current);
  };
  if (auto* f = std::get_if<Track<float>>(&tween.track)) {
    resolve(*f, fromF_, toF_);
  } else if (auto* v = std::get_if<Track<Vec2>>(&tween.track)) {
    resolve(*v, fromV_, toV_);
  }
}

void Playback::applyTween(Tween& tween, float progress) {
  const float eased = applyEase(tween.ease, progress);
  if (auto* f = std::get_if<Track<float>>(&tween.track)) {
    // The last value is set exactly, whatever rounding the curve left.
    if (f->property.set) f->property.set(progress >= 1.0f ? toF_ : lerp(fromF_, toF_, eased));
  } else if (auto* v = std::get_if<Track<Vec2>>(&tween.track)) {
    if (v->property.set) v->property.set(progress >= 1.0f ? toV_ : lerp(fromV_, toV_, eased));
  }
}

void Playback::invoke(const std::function<void()>& call, FrameClock* clock, double moment) {
  if (!call) return;
  if (clock != nullptr) clock->setNow(moment);
  call();
}

void Playback::run(double dt, FrameClock* clock, double start) {
  busy_ = true;
  double used = 0.0;  // seconds of dt taken by the steps so far
  while (!done_) {
    if (!alive()) {
      done_ = true;  // quietly: no callback reaches an owner that is gone
      break;
    }
    if (index_ >= steps_.size()) {
      done_ = true;
      const std::function<void()> call = std::move(onComplete_);
      invoke(call, clock, start + used);
      break;
    }
    // complete() asked from a callback turns the rest of this run instant.
    const bool instant = finishNow_;
    const double left = dt - used;
    Sequence::Step& step = steps_[index_];
    if (auto* hold = std::get_if<Sequence::Hold>(&step)) {
      const double need = hold->seconds - elapsed_;
      if (!instant && left < need) {
        elapsed_ += left;
        break;
      }
      if (!instant) used += std::max(need, 0.0);
      next();
    } else if (auto* call = std::get_if<Sequence::Call>(&step)) {
      next();
      invoke(call->call, clock, start + used);
    } else {
      Tween& tween = std::get<Tween>(step);
      const double need = tween.delay + tween.duration - elapsed_;
      if (!instant && left < need) {
        elapsed_ += left;
        if (elapsed_ >= tween.delay) {
          if (!started_) startTween(tween);
          applyTween(tween, static_cast<float>((elapsed_ - tween.delay) / tween.duration));
        }
        break;
      }
      if (!instant) used += std::max(need, 0.0);
      if (!started_) startTween(tween);
      applyTween(tween, 1.0f);
      next();
      invoke(tween.onComplete, clock, start + used);
    }
  }
  busy_ = false;
}

void Playback::complete() {
  if (done_) return;
  finishNow_ = true;
  // From inside one of its own callbacks the running loop finishes the job.
  if (!busy_) run(0.0, nullptr, 0.0);
}

bool Playback::changing() const {
  if (done_ || index_ >= steps_.size()) return false;
  const auto* tween = std::get_if<Tween>(&steps_[index_]);
  return tween != nullptr && elapsed_ >= tween->delay && tween->duration > 0.0;
}

double Playback::waitLeft() const {
  if (done_ || index_ >= steps_.size()) return 0.0;
  const Sequence::Step& step = steps_[index_];
  if (const auto* hold = std::get_if<Sequence::Hold>(&step)) {
    return std::max(hold->seconds - elapsed_, 0.0);
  }
  if (const auto* tween = std::get_if<Tween>(&step)) {
    return std::max(tween->delay - elapsed_, 0.0);
  }
  return 0.0;
}

}  // namespace detail

bool TweenHandle::isPlaying() const {
  const auto p = playback_.lock();
  return p != nullptr && !p->done();
}

void TweenHandle::kill() {
  if (const auto p = playback_.lock()) p->kill();
}

void TweenHandle::complete() {
  if (const auto p = playback_.lock()) p->complete();
}

TweenRunner::~TweenRunner() = default;

TweenHandle TweenRunner::play(Tween tween) {
  Owner owner = tween.target;
  std::vector<Sequence::Step> steps;
  steps.emplace_back(std::move(tween));
  return start(std::make_shared<detail::Playback>(std::move(owner), std::move(steps), nullptr));
}

TweenHandle TweenRunner::play(Sequence sequence) {
  return start(std::make_shared<detail::Playback>(sequence.owner(), std::move(sequence.steps()),
                                                  std::move(sequence.completion())));
}

TweenHandle TweenRunner::start(std::shared_ptr<detail::Playback> playback) {
  playback->clockAt = clock_.now();
  playback->newInPass = stepping_;
  playback->prime();
  TweenHandle handle(playback);
  items_.push_back(std::move(playback));
  return handle;
}

std::size_t TweenRunner::killAll(const Owner& owner, bool complete) {
  std::size_t count = 0;
  // By index: completing runs callbacks, which may start new playbacks.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::shared_ptr<detail::Playback> p = items_[i];
    if (p->done() || !p->owner().sameAs(owner)) continue;
    ++count;
    if (complete) {
      p->complete();
    } else {
      p->kill();
    }
  }
  return count;
}

void TweenRunner::stepTo(double time) {
  if (stepping_) {
    log::warning("tween: the runner was stepped from one of its own callbacks; ignored");
    return;
  }
  stepping_ = true;
  const double now = clock_.now();
  // By index and size read afresh: callbacks may start new playbacks, which
  // catch up in this same pass.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    detail::Playback* p = items_[i].get();
    if (p->done()) continue;
    if (p->newInPass && !(p->clockAt + p->length() > p->clockAt)) continue;
    double dt = time - p->clockAt;
    // A wait that is due by the runner's own reckoning (clockAt + what is
    // left of it, as nextChange reports it) ends now, also where the
    // difference falls a few ulps short of it on a clock far from 0;
    // otherwise a remainder below the clock's resolution stays due forever.
    const double wait = p->changing() ? 0.0 : p->waitLeft();
    if (wait > dt && p->clockAt + wait <= time) dt = wait;
    if (dt <= 0.0 && !p->fresh) continue;
    const double start = p->clockAt;
    p->fresh = false;
    p->clockAt = std::max(time, p->clockAt);
    p->advance(std::max(dt, 0.0), &clock_, start);
    clock_.setNow(now);
  }
  // Ended playbacks are destroyed after the pass, outside the vector: their
  // callbacks' captures may hold anything.
  std::vector<std::shared_ptr<detail::Playback>> ended;
  for (auto& item : items_) {
    item->newInPass = false;
    if (item->done()) ended.push_back(std::move(item));
  }
  std::erase(items_, nullptr);
  stepping_ = false;
}

bool TweenRunner::isAnimating() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto& p) { return p->changing(); });
}

double TweenRunner::nextChange() const {
  double next = kNever;
  for (const auto& p : items_) {
    if (p->done() || p->changing()) continue;
    next = std::min(next, p->clockAt + p->waitLeft());
  }
  return next;
}

bool TweenRunner::isSettling() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const auto& p) { return !p->done() && p->alive(); });
}

std::size_t TweenRunner::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& p) { return !p->done(); }));
}

}  // namespace castaway
