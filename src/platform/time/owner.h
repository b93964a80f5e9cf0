#pragma once

#include <cstdint>
#include <memory>

namespace castaway {

// Who a delayed call, tween or animation belongs to. An owner is a handle,
// never a raw pointer: it names the object (for lookups by name per owner)
// and watches it, so that work whose owner is gone is dropped quietly
// instead of reaching freed memory.
//
// Two handles name the same owner when they watch the same object. The key
// is the object's address; the guard tells a new object apart from a freed
// one that happened to live at the same address.
class Owner {
 public:
  // No owner: never alive, so work given to it never runs.
  Owner() = default;

  // Watches an object the game already holds in a shared_ptr.
  template <class T>
  static Owner of(const std::shared_ptr<T>& object) {
    Owner owner;
    owner.key_ = reinterpret_cast<std::uintptr_t>(object.get());
    owner.guard_ = object;
    return owner;
  }

  bool alive() const { return !guard_.expired(); }
  std::uintptr_t key() const { return key_; }
  bool sameAs(const Owner& other) const {
    return key_ == other.key_ && !guard_.owner_before(other.guard_) &&
           !other.guard_.owner_before(guard_);
  }

 private:
  std::uintptr_t key_ = 0;
  std::weak_ptr<const void> guard_;
};

// A token to embed in any object that owns delayed calls or tweens and is
// not itself held in a shared_ptr (screen controllers, managers). When the
// token ends, with its object or through end(), everything it owned stops.
//
// It can be neither copied nor moved: callbacks given to its owner usually
// hold the owner's `this`, and a token that followed a move would keep them
// running against the moved-from object.
class Lifetime {
 public:
  Lifetime() : tag_(std::make_shared<char>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  Owner owner() const { return Owner::of(tag_); }
  bool alive() const { return tag_ != nullptr; }
  // Ends the token early: pending calls and tweens of its owner stop now.
  void end() { tag_.reset(); }

 private:
  std::shared_ptr<char> tag_;
};

}  // namespace castaway
