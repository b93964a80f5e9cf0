#include "platform/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace castaway {
namespace {

class SignalTest : public ::testing::Test {
 protected:
  Signal<int>::Listener record(const std::string& name) {
    return [this, name](int value) { calls.push_back(name + ":" + std::to_string(value)); };
  }

  Signal<int> signal;
  std::vector<std::string> calls;
  int a = 0;
  int b = 0;
  int c = 0;
};

TEST_F(SignalTest, CallsInOrderAndRemovesByKey) {
  signal.add(ListenerKey::of(&a), record("a"));
  signal.add(ListenerKey::of(&b), record("b"));
  const ListenerKey anonymous = signal.add(record("anon"));
  signal(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "anon:1"}));

  calls.clear();
  EXPECT_TRUE(signal.remove(ListenerKey::of(&a)));
  EXPECT_FALSE(signal.remove(ListenerKey::of(&a)));  // not there any more
  EXPECT_TRUE(signal.remove(anonymous));
  signal(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:2"}));
  EXPECT_EQ(signal.size(), 1u);

  signal.clear();
  EXPECT_TRUE(signal.empty());
  signal(3);  // nobody listens: nothing happens
  EXPECT_EQ(calls.size(), 1u);
}

// One listener per key: adding again replaces in place; an empty listener is
// refused and the key keeps what it had.
TEST_F(SignalTest, ADuplicateKeyReplacesInPlace) {
  signal.add(ListenerKey::of(&a), record("a"));
  signal.add(ListenerKey::of(&b), record("b"));
  signal.add(ListenerKey::of(&c), record("c"));
  EXPECT_TRUE(signal.add(ListenerKey::of(&b), record("B")));
  EXPECT_FALSE(signal.add(ListenerKey::of(&c), nullptr));
  EXPECT_EQ(signal.size(), 3u);
  signal(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "B:1", "c:1"}));
  const ListenerKey none = signal.add(Signal<int>::Listener{});
  EXPECT_FALSE(signal.contains(none));
  EXPECT_EQ(signal.size(), 3u);
}

TEST_F(SignalTest, KeysTellOwnersMethodsAndNumbersApart) {
  struct Screen {
    void show(int) {}
    void hide(int) {}
  } screen;
  const ListenerKey keys[] = {ListenerKey::of(&screen),
                              ListenerKey::of(&screen, &Screen::show),
                              ListenerKey::of(&screen, &Screen::hide),
                              ListenerKey::of(&a),
                              ListenerKey::numbered(1),
                              ListenerKey::numbered(2),
                              ListenerKey::unique(),
                              ListenerKey::unique(),
                              ListenerKey()};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    for (std::size_t j = 0; j < std::size(keys); ++j) {
      EXPECT_EQ(keys[i] == keys[j], i == j) << i << " against " << j;
    }
  }
  // A key made afresh from the same pair names the same listener.
  EXPECT_EQ(ListenerKey::of(&screen, &Screen::show), keys[1]);
  EXPECT_EQ(ListenerKey::numbered(2), keys[5]);
}

// What listeners do to the list while a call walks it.
TEST_F(SignalTest, ACallWalksTheListAsItStoodAndSkipsTheRemoved) {
  int late = 0;
  signal.add(ListenerKey::of(&a), [&](int v) {
    calls.push_back("a:" + std::to_string(v));
    signal.remove(ListenerKey::of(&a));                  // itself: it finishes this call
    signal.remove(ListenerKey::of(&b));                  // a later one: not called now
    signal.add(ListenerKey::of(&late), record("late"));  // waits for the next call
    calls.push_back("a still runs");
  });
  signal.add(ListenerKey::of(&b), record("b"));
  signal.add(ListenerKey::of(&c), record("c"));
  signal(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a still runs", "c:1"}));
  calls.clear();
  signal(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"c:2", "late:2"}));
}

TEST_F(SignalTest, AReplacedOrClearedListenerIsNotCalledLaterInTheCall) {
  struct Case {
    const char* what;
    void (*change)(Signal<int>&, const ListenerKey& later, Signal<int>::Listener replacement);
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"replaced",
       [](Signal<int>& s, const ListenerKey& later, Signal<int>::Listener r) {
         s.add(later, std::move(r));
       },
       {"a:1"},
       {"a:2", "B:2"}},
      {"cleared",
       [](Signal<int>& s, const ListenerKey&, Signal<int>::Listener) { s.clear(); },
       {"a:1"},
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Signal<int> s;
    calls.clear();
    bool changed = false;
    s.add(ListenerKey::of(&a), [&](int v) {
      calls.push_back("a:" + std::to_string(v));
      if (!changed) test.change(s, ListenerKey::of(&b), record("B"));
      changed = true;
    });
    s.add(ListenerKey::of(&b), record("b"));
    s(1);
    EXPECT_EQ(calls, test.first);
    calls.clear();
    s(2);
    EXPECT_EQ(calls, test.second);
  }
}

TEST_F(SignalTest, NestedCallsEachWalkTheirOwnList) {
  signal.add(ListenerKey::of(&a), [&](int v) {
    calls.push_back("a:" + std::to_string(v));
    if (v == 1) {
      signal.remove(ListenerKey::of(&c));
      signal(2);  // sees the list without c
    }
  });
  signal.add(ListenerKey::of(&b), record("b"));
  signal.add(ListenerKey::of(&c), record("c"));
  signal(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(SignalTest, CallWhileStopsAtTheFirstNo) {
  bool open = true;
  auto owner = std::make_unique<Signal<int>>();
  owner->add(ListenerKey::of(&a), record("a"));
  owner->add(ListenerKey::of(&b), [&](int v) {
    calls.push_back("b:" + std::to_string(v));
    owner.reset();  // the list's owner goes: the rest is not called
    open = false;
  });
  owner->add(ListenerKey::of(&c), record("c"));
  owner->callWhile([&] { return open; }, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(SignalTest, ASignalDestroyedDuringItsCallCallsNothingMore) {
  auto owned = std::make_unique<Signal<int>>();
  owned->add(ListenerKey::of(&a), [&](int v) {
    calls.push_back("a:" + std::to_string(v));
    owned.reset();
  });
  owned->add(ListenerKey::of(&b), record("b"));
  Signal<int>& s = *owned;
  s(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
}

TEST_F(SignalTest, CopiesAreIndependent) {
  signal.add(ListenerKey::of(&a), record("a"));
  signal.add(ListenerKey::of(&b), record("b"));
  Signal<int> copy = signal;
  copy.remove(ListenerKey::of(&a));
  copy.add(ListenerKey::of(&c), record("c"));
  signal(1);
  copy(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "b:2", "c:2"}));

  // A copy assigned over a signal that is being called: the old listeners
  // of that signal are gone, so the call stops calling them.
  calls.clear();
  Signal<int> target;
  target.add(ListenerKey::of(&a), [&](int v) {
    calls.push_back("a:" + std::to_string(v));
    target = copy;
  });
  target.add(ListenerKey::of(&b), record("old b"));
  target(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:3"}));
  calls.clear();
  target(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:4", "c:4"}));
}

// The building block of walks with rules of their own: the listener at a
// position, which may remove itself while it runs.
TEST_F(SignalTest, CallAtKeepsTheRunningListenerAlive) {
  auto payload = std::make_shared<std::string>("kept");
  signal.add(ListenerKey::of(&a), [&, payload](int) {
    signal.remove(ListenerKey::of(&a));
    calls.push_back(*payload);  // its captures are still there
  });
  std::weak_ptr<std::string> watch = payload;
  payload.reset();
  signal.callAt(0, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(signal.empty());
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace castaway
