#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/time/owner.h"

namespace castaway::engine {

// What the platform tells the game about the app as a whole.
enum class AppNotice {
  quit,         // the window is closing or the program is asked to stop
  background,   // minimised, focus lost, or the phone sent the app away
  foreground,   // back from the background
  terminating,  // the phone is ending the app; save now, there is no later
};

std::string_view noticeName(AppNotice notice);

// Listeners of the app notices. A notice reaches the listeners as they stood
// when it was sent; one removed while a notice is being delivered gets no
// more of it. Background and foreground alternate: a second "background"
// while already in the background is not sent again.
class AppNotices {
 public:
  using Listener = std::function<void(AppNotice)>;

  // Returns an id for unlisten().
  int listen(Listener listener);
  void unlisten(int id);

  // Sends a notice (the engine does this from the platform's events).
  void post(AppNotice notice);
  bool inBackground() const { return background_; }
  // Watches these notices: a listener that outlives them knows they are gone.
  Owner watch() const { return lifetime_.owner(); }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  bool listening(int id) const;

  std::vector<Entry> listeners_;
  int nextId_ = 1;
  bool background_ = false;
  Lifetime lifetime_;
};

}  // namespace castaway::engine
