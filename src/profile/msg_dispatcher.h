#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/signal.h"
#include "platform/time/owner.h"
#include "profile/message.h"

namespace castaway {

// A listener: a callable bound to one object and one of its methods. Two
// listeners are equal when both the object and the method are the same, so
// a fresh one made from the same pair removes what an earlier one added.
class Function {
 public:
  using Call = std::function<void(Message&)>;

  template <class T>
  static Function bind(T* object, void (T::*method)(Message&)) {
    return Function(ListenerKey::of(static_cast<const T*>(object), method),
                    [object, method](Message& m) { (object->*method)(m); });
  }

  // A listener without an object: equal to another made with the same key.
  static Function plain(const void* key, Call call) {
    return Function(ListenerKey::of(key), std::move(call));
  }

  void operator()(Message& m) const { call_(m); }
  bool operator==(const Function& other) const { return key_ == other.key_; }

  const ListenerKey& key() const { return key_; }
  const Call& call() const { return call_; }

 private:
  Function(ListenerKey key, Call call) : key_(key), call_(std::move(call)) {}

  ListenerKey key_;
  Call call_;
};

// Named events delivered synchronously to the listeners of each name, in
// the order they were added. Dispatch walks the live list by position: a
// listener added during a dispatch is called later in it; removing one
// during a dispatch moves the later ones down, so the one that moves into
// the position just called is skipped this time; removeAll during a
// dispatch empties the map, but the list being walked is still finished.
class MsgDispatcher {
 public:
  void addListener(std::string_view eventName, Function func);
  void removeListener(std::string_view eventName, const Function& func);
  void removeAll();
  void dispatch(Message& msg);
  void dispatch(Message&& msg) { dispatch(msg); }

  bool hasListeners(std::string_view eventName) const { return listers.contains(eventName); }
  std::size_t listenerCount(std::string_view eventName) const;

  // Watches this dispatcher: a listener that outlives it knows it is gone.
  Owner watch() const { return lifetime_.owner(); }

 private:
  using List = Signal<Message&>;
  // A name is present only while its list holds at least one listener.
  std::map<std::string, std::shared_ptr<List>, std::less<>> listers;
  Lifetime lifetime_;
};

// The global dispatcher of profile-wide events.
class MsgCenter : public MsgDispatcher {
 public:
  static MsgCenter& instance();
};

}  // namespace castaway
