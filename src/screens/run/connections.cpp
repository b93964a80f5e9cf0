/*
 * Records each registration with the means to undo it, so that one call or the object's end drops
 * them together. Dispatcher and notice listeners sit in `held_` with a watch on their source,
 * while timers and keys are registered under the current owner and tracked by two flags.
 */
#include "screens/run/connections.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/context/game_context.h"
#include "platform/engine/engine.h"
#include "platform/time/time_source.h"
#include "profile/msg_dispatcher.h"

namespace castaway {

Connections::Connections() : lifetime_(std::make_unique<Lifetime>()) {}

Connections::~Connections() {
  for (const Held& held : held_) {
    if (held.watch.alive()) held.remove();
  }
}

void Connections::listen(MsgDispatcher& dispatcher, std::string_view event,
                         std::function<void(Message&)> listener) {
  // The dispatcher keys listeners by this object: the one held before for
  // the same event goes first, so the new one is heard instead.
  const auto same = [&](const Held& h) { return h.source == &dispatcher && h.event == event; };
  if (const auto it = std::find_if(held_.begin(), held_.end(), same); it != held_.end()) {
    // Copied, because the erase destroys the entry whose removal is still to run. The match is by
    // address, so the entry may belong to a dead dispatcher; the watch decides whether it is
    // called.
    const Held old = *it;
    held_.erase(it);
    if (old.watch.alive()) old.remove();
  }
  const Function function = Function::plain(this, std::move(listener));
  std::string name(event);
  dispatcher.addListener(name, function);
  held_.push_back({dispatcher.watch(), &dispatcher, name,
                   [&dispatcher, name, function] { dispatcher.removeListener(name, function); }});
}

void Connections::listen(engine::AppNotices& notices, engine::AppNotices::Listener listener) {
  const int id = notices.listen(std::move(listener));
  held_.push_back({notices.watch(), &notices, {}, [&notices, id] { notices.unlisten(id); }});
}

bool Connections::after(std::string_view name, double seconds, std::function<void()> call) {
  timed_ = true;
  return gameTime().timers().schedule(owner(), name, seconds, std::move(call));
}

bool Connections::cancel(std::string_view name) {
  return gameTime().timers().cancel(owner(), name);
}

bool Connections::pending(std::string_view name) const {
  return gameTime().timers().isPending(owner(), name);
}

bool Connections::key(std::string_view name, std::function<bool()> handler) {
  auto* engine = game().find<engine::Engine>();
  if (engine == nullptr) return false;
  // Set only once an engine is found, so release does not look for one without need.
  keyed_ = true;
  return engine->addKeyHandler(owner(), name, std::move(handler));
}

void Connections::release() {
  // The list is detached first, so the loop walks a copy that no new registration can change.
  const std::vector<Held> held = std::exchange(held_, {});
  for (const Held& h : held) {
    if (h.watch.alive()) h.remove();
  }
  // A screen closes while its game runs: its timers and keys go now.
  if (timed_) gameTime().timers().cancelAll(owner());
  if (keyed_) {
    if (auto* engine = game().find<engine::Engine>()) engine->removeKeyHandlers(owner());
  }
  timed_ = false;
  keyed_ = false;
  // Renewed last: the cancelling above has to name the old owner, under which those timers and
  // keys were registered.
  lifetime_ = std::make_unique<Lifetime>();
}

}  // namespace castaway
