#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/core/signal.h"

namespace castaway::engine {

// The handlers a button runs when it is pressed, in the order they were
// added. A press runs the list as it stood when the press began: a handler
// added by a running handler waits for the next press, and one removed
// meanwhile (the list cleared or replaced) does not run in this press. A
// handler that destroys the button ends the press (see press()).
class ClickList {
 public:
  using Handler = std::function<void()>;

  // An empty handler is not kept.
  void add(Handler handler) { handlers_.add(std::move(handler)); }
  void clear() { handlers_.clear(); }
  // Drops every handler and keeps only this one.
  void replace(Handler handler);

  std::size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  // Runs the handlers in order while `keepGoing()` holds, asked before each.
  // Nothing of the list is touched after a handler ran, so a handler may
  // destroy the button that holds it.
  template <class KeepGoing>
  void run(KeepGoing&& keepGoing) const {
    handlers_.callWhile(std::forward<KeepGoing>(keepGoing));
  }

 private:
  Signal<> handlers_;
};

}  // namespace castaway::engine
