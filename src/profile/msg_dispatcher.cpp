#include "profile/msg_dispatcher.h"

#include "platform/context/game_context.h"

namespace castaway {

void MsgDispatcher::addListener(std::string_view eventName, Function func) {
  auto it = listers.find(eventName);
  if (it == listers.end()) {
    it = listers.emplace(std::string(eventName), std::make_shared<List>()).first;
  }
  List& list = *it->second;
  if (list.contains(func.key())) return;
  list.add(func.key(), func.call());
}

void MsgDispatcher::removeListener(std::string_view eventName, const Function& func) {
  const auto it = listers.find(eventName);
  if (it == listers.end()) return;
  List& list = *it->second;
  list.remove(func.key());
  if (list.empty()) listers.erase(it);
}

void MsgDispatcher::removeAll() {
  listers.clear();
}

void MsgDispatcher::dispatch(Message& msg) {
  const auto it = listers.find(msg.name);
  if (it == listers.end()) return;
  // Hold the list itself: it stays alive, and is walked to its end, even if
  // its name leaves the map during the dispatch.
  // The walk is by position over the live list, not over a copy: one added
  // meanwhile is reached, and a removal moves the later ones down past the
  // position just called. The running listener stays alive if it is removed.
  const std::shared_ptr<List> list = it->second;
  for (std::size_t i = 0; i < list->size(); ++i) list->callAt(i, msg);
}

std::size_t MsgDispatcher::listenerCount(std::string_view eventName) const {
  const auto it = listers.find(eventName);
  return it == listers.end() ? 0 : it->second->size();
}

MsgCenter& MsgCenter::instance() {
  return game().get<MsgCenter>();
}

}  // namespace castaway
