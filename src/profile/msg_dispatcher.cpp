#include "profile/msg_dispatcher.h"

#include <algorithm>

#include "platform/context/game_context.h"

namespace castaway {

void MsgDispatcher::addListener(std::string_view eventName, Function func) {
  auto it = listers.find(eventName);
  if (it == listers.end()) {
    it = listers.emplace(std::string(eventName), std::make_shared<List>()).first;
  }
  List& list = *it->second;
  if (std::find(list.begin(), list.end(), func) != list.end()) return;
  list.push_back(std::move(func));
}

void MsgDispatcher::removeListener(std::string_view eventName, const Function& func) {
  const auto it = listers.find(eventName);
  if (it == listers.end()) return;
  List& list = *it->second;
  const auto found = std::find(list.begin(), list.end(), func);
  if (found != list.end()) list.erase(found);
  if (list.empty()) listers.erase(it);
}

void MsgDispatcher::removeAll() { listers.clear(); }

void MsgDispatcher::dispatch(Message& msg) {
  const auto it = listers.find(msg.name);
  if (it == listers.end()) return;
  // Hold the list itself: it stays alive, and is walked to its end, even if
  // its name leaves the map during the dispatch.
  const std::shared_ptr<List> list = it->second;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Function listener = (*list)[i];  // the list may change during the call
    listener(msg);
  }
}

std::size_t MsgDispatcher::listenerCount(std::string_view eventName) const {
  const auto it = listers.find(eventName);
  return it == listers.end() ? 0 : it->second->size();
}

MsgCenter& MsgCenter::instance() { return game().get<MsgCenter>(); }

}  // namespace castaway
