#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/time/frame_clock.h"
#include "platform/time/owner.h"

namespace castaway {

// Calls by name per owner, due after a delay on the game clock, once or
// repeatedly: "after 3 s run delayToDie", "every 2 s show the next logo".
//
// Rules the game relies on:
// - A name is unique per owner: scheduling a name that is already pending
//   for that owner replaces the pending call (its timer starts over).
// - Calls due in the same step run in due-time order, ties in the order they
//   were scheduled. A repeat keeps its own cadence (due + interval), so it
//   never drifts, and a long step runs every repeat that fell inside it,
//   each at its own moment: a headless run with long steps sees the same
//   calls as a player at 60 fps. A repeat that ran late (it first fell due
//   at its own scheduling moment, so it waited for the next step) catches
//   up on the moments it missed at once.
// - A call whose owner is gone when it falls due is dropped quietly.
// - From inside a callback anything may be scheduled or cancelled, the
//   running call included. A one-shot call is no longer pending while it
//   runs; a repeating one stays pending unless it is cancelled. A call
//   scheduled from a callback counts its delay from the callback's moment
//   and runs in the same step if it falls due within it, except a call due
//   at that very moment (delay 0, or a repeat interval of 0 or less), which
//   waits for the next step, so nothing can spin inside one step.
class Scheduler {
 public:
  using Call = std::function<void()>;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  explicit Scheduler(FrameClock& clock) : clock_(clock) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs `call` `delay` seconds from now (a negative delay counts as 0).
  // Returns false, scheduling nothing, when the owner is already gone.
  bool schedule(const Owner& owner, std::string_view name, double delay, Call call);
  // Runs `call` after `delay`, then every `interval` seconds until cancelled;
  // an interval of 0 or less runs it once per step.
  bool repeating(const Owner& owner, std::string_view name, double delay, double interval,
                 Call call);

  bool isPending(const Owner& owner, std::string_view name) const;
  // Seconds until the named call is due; kNever when it is not pending.
  double dueIn(const Owner& owner, std::string_view name) const;
  // Returns whether a call was pending.
  bool cancel(const Owner& owner, std::string_view name);
  // Returns how many calls were cancelled.
  std::size_t cancelAll(const Owner& owner);

  // The game time at which the earliest pending call falls due; kNever when
  // nothing is pending. Calls held for the next step count as due now.
  double nextDue() const;
  std::size_t pendingCount() const { return index_.size(); }

  // The earliest due time among calls that may still run in this step
  // (calls held for the next step left out).
  double nextRunnable() const { return heap_.empty() ? kNever : heap_.front().due; }

  // Stepping, for TimeSource::advance: beginAdvance once per step, then
  // runDue, which runs every call due at or before the clock's now, in order.
  void beginAdvance();
  void runDue();

 private:
  struct Entry {
    Owner owner;
    std::string name;
    Call call;
    double due = 0.0;
    double interval = 0.0;
    double scheduledAt = 0.0;
    std::uint64_t seq = 0;  // 0: free slot
    bool repeat = false;
    bool queued = false;  // has a live place in the heap
  };
  struct Due {
    double due;
    std::uint64_t seq;
    std::uint32_t slot;
  };
  struct Key {
    std::uintptr_t owner;
    std::string name;
  };
  struct KeyView {
    std::uintptr_t owner;
    std::string_view name;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.owner, k.name}); }
  };
  struct KeyEq {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.owner == b.owner && std::string_view(a.name) == std::string_view(b.name);
    }
  };

  bool add(const Owner& owner, std::string_view name, double delay, bool repeat, double interval,
           Call call);
  // The live slot of (owner, name), or -1.
  std::int64_t find(const Owner& owner, std::string_view name) const;
  void release(std::uint32_t slot);
  void push(std::uint32_t slot);
  Due pop();
  void pruneTop();

  FrameClock& clock_;
  std::vector<Entry> slots_;
  std::vector<std::uint32_t> freeSlots_;
  // Min-heap on (due, seq). A place whose seq no longer matches its slot's
  // is stale (the call was cancelled or replaced) and is skipped.
  std::vector<Due> heap_;
  std::size_t queued_ = 0;  // live places in the heap
  std::vector<Due> held_;   // due at their own scheduling moment: run next step
  std::unordered_map<Key, std::uint32_t, KeyHash, KeyEq> index_;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t advanceSeq_ = 0;
};

}  // namespace castaway
