#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/app_notices.h"
#include "platform/time/owner.h"
#include "profile/message.h"

namespace castaway {

class MsgDispatcher;

// What a screen hears and what it asked to be called back for, held by one
// owner and let go of together: listeners of event dispatchers and of the
// app's notices, delayed calls on the game's time and key handlers of the
// game's engine. A screen registers through its Connections and never lists
// its registrations again: they end when release() is called (a panel that
// closes) or when the Connections goes (a panel that dies), so no callback
// is left holding the screen.
//
// A dispatcher (or the notices) gone before the Connections is simply
// forgotten: each is watched. Timers and key handlers are registered under
// owner(), which is new after every release, so nothing registered before a
// release runs after it; release() also takes them out of the game's
// scheduler and engine at once. When the Connections itself goes, the game
// may be gone as well (a window kept with the game is torn down with it):
// its timers and key handlers then end with their owner, never to run, and
// nothing of the game is touched.
class Connections {
 public:
  Connections();
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  // Calls `listener` for every `event` on `dispatcher` until released. One
  // listener per dispatcher and event: listening again replaces it.
  void listen(MsgDispatcher& dispatcher, std::string_view event,
              std::function<void(Message&)> listener);
  // Every notice of the app (quit, background, …) until released; each
  // call adds a listener.
  void listen(engine::AppNotices& notices, engine::AppNotices::Listener listener);
  // Runs `call` after `seconds` on the game's time, by name (a name still
  // pending is replaced), unless released first.
  bool after(std::string_view name, double seconds, std::function<void()> call);
  bool cancel(std::string_view name);
  bool pending(std::string_view name) const;
  // A handler of the game engine's key (keys.h names), asked before older
  // handlers; false when the game has no engine or the name is no key.
  bool key(std::string_view name, std::function<bool()> handler);

  // Lets go of everything held now; what is registered afterwards is held anew.
  void release();
  // Listeners held now (timers and key handlers are counted by the game's
  // scheduler and engine, under owner()).
  std::size_t listeners() const { return held_.size(); }
  Owner owner() const { return lifetime_->owner(); }

 private:
  struct Held {
    Owner watch;         // the dispatcher or the notices listened to
    const void* source;  // which of them
    std::string event;   // the dispatcher's event; empty for the notices
    std::function<void()> remove;
  };

  std::unique_ptr<Lifetime> lifetime_;
  std::vector<Held> held_;
  bool timed_ = false;
  bool keyed_ = false;
};

}  // namespace castaway
