#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace castaway::engine {

// The handlers a button runs when it is pressed, in the order they were
// added. A press runs the list as it stood when the press began: handlers
// added, cleared or replaced by a running handler take effect from the next
// press (see Scene::click for what happens when a handler destroys the button).
class ClickList {
 public:
  using Handler = std::function<void()>;

  void add(Handler handler);
  void clear() { handlers_.clear(); }
  // Drops every handler and keeps only this one.
  void replace(Handler handler);

  std::size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  // A copy to run from, so the list may change while it runs.
  std::vector<Handler> snapshot() const { return handlers_; }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace castaway::engine
