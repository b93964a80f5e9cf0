#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace castaway {

// Who a listener of a Signal belongs to. A signal holds at most one listener
// per key, and removes a listener by its key.
//
// A key is an owner's address, optionally with one of its methods (so one
// object may listen with several methods), or a number: one the caller
// handed out (a registration id), or one the signal made for a listener
// without an owner. Keys are compared by value; the default key is the
// key of "no owner" and is as good as any other.
class ListenerKey {
 public:
  ListenerKey() = default;

  static ListenerKey of(const void* owner) {
    ListenerKey key;
    key.owner_ = owner;
    return key;
  }

  template <class T, class Method>
  static ListenerKey of(const T* owner, Method T::*method) {
    ListenerKey key;
    key.owner_ = owner;
    key.methodType_ = typeid(method);
    static_assert(sizeof(method) <= sizeof(key.method_),
                  "a method pointer this large is not keyed");
    std::memcpy(key.method_.data(), &method, sizeof(method));
    return key;
  }

  static ListenerKey numbered(std::uint64_t number) {
    ListenerKey key;
    key.number_ = number;
    return key;
  }

  // A key that no other listener of the process has.
  static ListenerKey unique() {
    static std::atomic<std::uint64_t> next{1};
    static const char tag = 0;
    ListenerKey key;
    key.owner_ = &tag;
    key.number_ = next.fetch_add(1, std::memory_order_relaxed);
    return key;
  }

  bool operator==(const ListenerKey&) const = default;

 private:
  const void* owner_ = nullptr;
  std::uint64_t number_ = 0;
  std::type_index methodType_ = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

// A list of listeners called together, in the order they were added.
//
// Rules a call keeps, whatever the listeners do to the signal while it runs:
// - A call walks the list as it stood when the call began: a listener added
//   during the call is first called by the next call.
// - A listener removed during the call (by remove, clear, or a replacement
//   under its key) is not called, also not later in that call. The listener
//   that is running stays alive until it returns, even when it removes
//   itself.
// - A signal destroyed during its own call calls nothing more.
// - One listener per key: adding under a key that already listens replaces
//   that key's listener in its place (the old one is then removed, as
//   above). Empty listeners are refused.
// In the steady state (nobody adds or removes during calls) a call does not
// allocate: the list is shared with the calls that walk it, and copied only
// when it changes while a call holds it.
//
// Copies are independent: a copy has the same keys and listeners, and
// removing from one does not touch the other.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal& other) : list_(other.copyList()) {}
  Signal& operator=(const Signal& other) {
    if (this != &other) {
      std::shared_ptr<List> copy = other.copyList();
      retireAll();
      list_ = std::move(copy);
    }
    return *this;
  }
  Signal(Signal&& other) noexcept : list_(std::move(other.list_)) {}
  Signal& operator=(Signal&& other) noexcept {
    if (this != &other) {
      retireAll();
      list_ = std::move(other.list_);
    }
    return *this;
  }
  ~Signal() { retireAll(); }

  // Adds `listener` for `key`, after the others; a key that already listens
  // keeps its place and takes the new listener. Returns false, changing
  // nothing, for an empty listener.
  bool add(const ListenerKey& key, Listener listener) {
    if (!listener) return false;
    auto entry = std::make_shared<Entry>(Entry{key, std::move(listener), true});
    List& list = writable();
    for (std::shared_ptr<Entry>& slot : list) {
      if (slot->key == key) {
        slot->live = false;
        slot = std::move(entry);
        return true;
      }
    }
    list.push_back(std::move(entry));
    return true;
  }

  // Adds a listener under a key of its own, returned for remove(); an empty
  // listener is refused and gives a key that names nothing.
  ListenerKey add(Listener listener) {
    if (!listener) return ListenerKey::unique();
    const ListenerKey key = ListenerKey::unique();
    add(key, std::move(listener));
    return key;
  }

  // Returns whether `key` had a listener.
  bool remove(const ListenerKey& key) {
    if (!list_) return false;
    const std::size_t at = find(key);
    if (at == list_->size()) return false;
    List& list = writable();
    list[at]->live = false;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  }

  void clear() {
    retireAll();
    list_.reset();
  }

  bool contains(const ListenerKey& key) const { return list_ && find(key) != list_->size(); }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }

  // Calls every listener in order (see the rules above).
  void operator()(Args... args) const {
    callWhile([] { return true; }, args...);
  }

  // The same, asking `keepGoing()` before each listener and stopping at the
  // first false: for lists whose later listeners make no sense once an
  // earlier one ended something (a button's handlers after it was destroyed).
  // Nothing of the signal is touched once a listener has run, so a listener
  // may destroy the signal.
  template <class KeepGoing>
  void callWhile(KeepGoing&& keepGoing, Args... args) const {
    const std::shared_ptr<const List> list = list_;
    if (!list) return;
    for (const std::shared_ptr<Entry>& entry : *list) {
      if (!keepGoing()) return;
      if (entry->live) entry->call(args...);
    }
  }

  // For callers with walk rules of their own: calls the listener now at
  // `position` of the list (which must be below size()). It stays alive
  // while it runs, even if it removes itself.
  void callAt(std::size_t position, Args... args) const {
    const std::shared_ptr<Entry> entry = (*list_)[position];
    entry->call(args...);
  }

 private:
  struct Entry {
    ListenerKey key;
    Listener call;
    bool live = true;
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  std::size_t find(const ListenerKey& key) const {
    std::size_t at = 0;
    while (at < list_->size() && !((*list_)[at]->key == key)) ++at;
    return at;
  }

  // The list to change: copied first while a call is walking it.
  List& writable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<List> copyList() const {
    if (!list_) return nullptr;
    auto copy = std::make_shared<List>();
    copy->reserve(list_->size());
    for (const std::shared_ptr<Entry>& entry : *list_) {
      copy->push_back(std::make_shared<Entry>(Entry{entry->key, entry->call, true}));
    }
    return copy;
  }

  void retireAll() {
    if (!list_) return;
    for (const std::shared_ptr<Entry>& entry : *list_) entry->live = false;
  }

  std::shared_ptr<List> list_;
};

}  // namespace castaway
