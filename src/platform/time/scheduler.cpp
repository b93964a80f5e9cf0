#include "platform/time/scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"

namespace castaway {

namespace {

// Heap order: earliest due first, ties by scheduling order.
bool later(const auto& a, const auto& b) {
  return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}

double checkedDelay(std::string_view name, double delay, std::string_view what) {
  if (std::isnan(delay)) {
    log::warning("timer: ", name, ": ", what, " is not a number; using 0");
    return 0.0;
  }
  return std::max(delay, 0.0);
}

}  // namespace

std::size_t Scheduler::KeyHash::operator()(const KeyView& k) const {
  const std::size_t h = std::hash<std::string_view>{}(k.name);
  return h ^ (std::hash<std::uintptr_t>{}(k.owner) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

bool Scheduler::schedule(const Owner& owner, std::string_view name, double delay, Call call) {
  return add(owner, name, checkedDelay(name, delay, "delay"), false, 0.0, std::move(call));
}

bool Scheduler::repeating(const Owner& owner, std::string_view name, double delay, double interval,
                          Call call) {
  return add(owner, name, checkedDelay(name, delay, "delay"), true,
             checkedDelay(name, interval, "interval"), std::move(call));
}

bool Scheduler::add(const Owner& owner, std::string_view name, double delay, bool repeat,
                    double interval, Call call) {
  if (!owner.alive()) {
    log::debug("timer: ", name, ": owner is gone; not scheduled");
    return false;
  }
  const auto existing = index_.find(KeyView{owner.key(), name});
  if (existing != index_.end()) release(existing->second);

  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Entry& e = slots_[slot];
  e.owner = owner;
  e.name.assign(name);
  e.call = std::move(call);
  e.scheduledAt = clock_.now();
  e.due = e.scheduledAt + delay;
  e.interval = interval;
  e.repeat = repeat;
  e.seq = nextSeq_++;
  index_.emplace(Key{owner.key(), e.name}, slot);
  push(slot);
  return true;
}

std::int64_t Scheduler::find(const Owner& owner, std::string_view name) const {
  const auto it = index_.find(KeyView{owner.key(), name});
  if (it == index_.end()) return -1;
  const Entry& e = slots_[it->second];
  // Same address, other object: the old owner is gone and its call with it.
  if (!e.owner.sameAs(owner) || !owner.alive()) return -1;
  return it->second;
}

bool Scheduler::isPending(const Owner& owner, std::string_view name) const {
  return find(owner, name) >= 0;
}

double Scheduler::dueIn(const Owner& owner, std::string_view name) const {
  const std::int64_t slot = find(owner, name);
  if (slot < 0) return kNever;
  return std::max(slots_[static_cast<std::size_t>(slot)].due - clock_.now(), 0.0);
}

bool Scheduler::cancel(const Owner& owner, std::string_view name) {
  const std::int64_t slot = find(owner, name);
  if (slot < 0) return false;
  release(static_cast<std::uint32_t>(slot));
  pruneTop();
  return true;
}

std::size_t Scheduler::cancelAll(const Owner& owner) {
  std::size_t count = 0;
  for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
    if (slots_[slot].seq != 0 && slots_[slot].owner.sameAs(owner)) {
      release(slot);
      ++count;
    }
  }
  pruneTop();
  return count;
}

double Scheduler::nextDue() const {
  double due = heap_.empty() ? kNever : heap_.front().due;
  const bool holding = std::any_of(held_.begin(), held_.end(),
                                   [this](const Due& d) { return slots_[d.slot].seq == d.seq; });
  if (holding) due = std::min(due, clock_.now());
  return due;
}

void Scheduler::release(std::uint32_t slot) {
  Entry& e = slots_[slot];
  if (const auto it = index_.find(KeyView{e.owner.key(), e.name});
      it != index_.end() && it->second == slot) {
    index_.erase(it);
  }
  if (e.queued) --queued_;  // its place in the heap is stale from now on
  e = Entry();
  freeSlots_.push_back(slot);
}

void Scheduler::push(std::uint32_t slot) {
  Entry& e = slots_[slot];
  e.queued = true;
  ++queued_;
  heap_.push_back(Due{e.due, e.seq, slot});
  std::push_heap(heap_.begin(), heap_.end(),
                 [](const Due& a, const Due& b) { return later(a, b); });
}

Scheduler::Due Scheduler::pop() {
  std::pop_heap(heap_.begin(), heap_.end(), [](const Due& a, const Due& b) { return later(a, b); });
  const Due top = heap_.back();
  heap_.pop_back();
  Entry& e = slots_[top.slot];
  if (e.seq == top.seq) {
    e.queued = false;
    --queued_;
  }
  return top;
}

void Scheduler::pruneTop() {
  const auto isStale = [this](const Due& d) { return slots_[d.slot].seq != d.seq; };
  // Many cancelled calls far in the future would otherwise pile up.
  const std::size_t stale = heap_.size() - queued_;
  if (stale > 64 && stale > heap_.size() / 2) {
    std::erase_if(heap_, isStale);
    std::make_heap(heap_.begin(), heap_.end(),
                   [](const Due& a, const Due& b) { return later(a, b); });
  }
  while (!heap_.empty() && isStale(heap_.front())) pop();
}

void Scheduler::beginAdvance() {
  advanceSeq_ = nextSeq_;
  // Calls held from the last step are due now.
  for (const Due& d : held_) {
    if (slots_[d.slot].seq == d.seq) push(d.slot);
  }
  held_.clear();
}

void Scheduler::runDue() {
  const double now = clock_.now();
  pruneTop();
  while (!heap_.empty() && heap_.front().due <= now) {
    const Due top = pop();
    const std::uint32_t slot = top.slot;
    Entry& e = slots_[slot];
    if (e.seq >= advanceSeq_ && !(e.due > e.scheduledAt)) {
      held_.push_back(top);
    } else if (!e.owner.alive()) {
      release(slot);
    } else if (!e.repeat) {
      Call call = std::move(e.call);
      release(slot);
      pruneTop();
      call();
      continue;
    } else {
      // A repeat stays pending while it runs; it is armed again afterwards
      // unless its callback cancelled or replaced it.
      // Its next moment counts from the moment this run stood for, even when
      // the run came late (held from the last step): a positive interval
      // then lands inside this step again and catches up, and only an
      // interval of 0 or less waits for the next step.
      Call call = std::move(e.call);
      const std::uint64_t seq = e.seq;
      const double ranFor = e.due;
      const double nextDue = e.due + e.interval;
      pruneTop();
      call();
      Entry& again = slots_[slot];
      if (again.seq == seq) {
        again.call = std::move(call);
        again.due = nextDue;
        again.scheduledAt = ranFor;
        again.seq = nextSeq_++;
        push(slot);
      }
    }
    pruneTop();
  }
}

}  // namespace castaway
