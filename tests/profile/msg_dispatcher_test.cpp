/*
 * Checks how listeners are registered, removed and called, above all when a listener changes the
 * list in the middle of a dispatch. Recorders write their tags into one shared journal, so its
 * content shows both who was called and in which order. Their optional action runs inside the call
 * and changes the dispatcher while it is walking its list. The last test turns to MsgCenter, whose
 * dispatcher belongs to the running game.
 */
#include "profile/msg_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fresh_game.h"

namespace castaway {
namespace {

// A listener object that records its calls in a shared journal and can be
// told to act on the dispatcher while it is being called.
struct Recorder {
  std::string tag;
  std::vector<std::string>* journal = nullptr;
  std::function<void()> during;

  void onEvent(Message&) {
    // The tag is written before the action runs, so the journal keeps the order of the calls even
    // if the action changes the list.
    journal->push_back(tag);
    if (during) during();
  }
  void other(Message&) { journal->push_back(tag + "-other"); }
  // Each call builds a new callable on this object's address, so a Recorder has to stay where it
  // is while it is registered.
  Function fn() { return Function::bind(this, &Recorder::onEvent); }
};

class MsgDispatcherTest : public ::testing::Test {
 protected:
  Recorder make(std::string tag) { return Recorder{std::move(tag), &journal, {}}; }
  void send(std::string name = "E") { dispatcher.dispatch(Message(std::move(name), nullptr)); }

  MsgDispatcher dispatcher;
  std::vector<std::string> journal;
};

// A listener is identified by its object and method together: the repeated pair is dropped, while
// another method of the same object counts as a second listener.
TEST_F(MsgDispatcherTest, SameObjectAndMethodIsRegisteredOnce) {
  Recorder a = make("a");
  dispatcher.addListener("E", a.fn());
  dispatcher.addListener("E", a.fn());
  dispatcher.addListener("E", Function::bind(&a, &Recorder::other));
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "a-other"}));
}

TEST_F(MsgDispatcherTest, SameListenerUnderTwoNamesIsTwoEntries) {
  Recorder a = make("a");
  dispatcher.addListener("E", a.fn());
  dispatcher.addListener("F", a.fn());
  send("E");
  send("F");
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));
}

TEST_F(MsgDispatcherTest, RemovingTheLastListenerRemovesTheName) {
  Recorder a = make("a");
  dispatcher.addListener("E", a.fn());
  dispatcher.removeListener("E", a.fn());  // a fresh callable from the same pair
  EXPECT_FALSE(dispatcher.hasListeners("E"));
  send();
  EXPECT_TRUE(journal.empty());
  dispatcher.addListener("E", a.fn());
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(MsgDispatcherTest, UnknownNamesAndListenersAreIgnored) {
  Recorder a = make("a");
  send("never");
  dispatcher.removeListener("never", a.fn());
  dispatcher.addListener("E", a.fn());
  dispatcher.removeListener("E", Function::bind(&a, &Recorder::other));
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

// The walk goes by position. When a at position 0 removes itself, b moves into position 0 and the
// walk goes on to position 1, which is now c. The next dispatch starts afresh on b and c.
TEST_F(MsgDispatcherTest, ListenerRemovingItselfSkipsTheNextOneThisTimeOnly) {
  Recorder a = make("a"), b = make("b"), c = make("c");
  a.during = [&] { dispatcher.removeListener("E", a.fn()); };
  for (Recorder* r : {&a, &b, &c}) dispatcher.addListener("E", r->fn());
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
  journal.clear();
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "c"}));
}

// The walk looks at the list as it grows, so b, appended at position 1 while a runs at position 0,
// is still reached.
TEST_F(MsgDispatcherTest, ListenerAddedDuringDispatchIsCalledInTheSameDispatch) {
  Recorder a = make("a"), b = make("b");
  a.during = [&] { dispatcher.addListener("E", b.fn()); };
  dispatcher.addListener("E", a.fn());
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

// Unlike a single removal, removeAll() does not disturb the walk in progress: b is still called,
// and the name is gone once the dispatch is over.
TEST_F(MsgDispatcherTest, RemoveAllDuringDispatchFinishesTheWalk) {
  Recorder a = make("a"), b = make("b");
  a.during = [&] { dispatcher.removeAll(); };
  dispatcher.addListener("E", a.fn());
  dispatcher.addListener("E", b.fn());
  send();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(dispatcher.hasListeners("E"));
  journal.clear();
  send();
  EXPECT_TRUE(journal.empty());
}

TEST_F(MsgDispatcherTest, EveryListenerGetsTheSameMessage) {
  std::vector<const Message*> seen;
  int keyA = 0, keyB = 0;
  // Addresses are recorded rather than values, so a copy made for a listener would be noticed.
  dispatcher.addListener("E", Function::plain(&keyA, [&](Message& m) { seen.push_back(&m); }));
  dispatcher.addListener("E", Function::plain(&keyB, [&](Message& m) { seen.push_back(&m); }));
  Message m("E", this, 3);
  dispatcher.dispatch(m);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], &m);
  EXPECT_EQ(seen[1], &m);
  EXPECT_EQ(std::any_cast<int>(m.data), 3);
}

// The inner block ends the first game before the second begins. A listener left registered there
// must not be carried into the new game.
TEST(MsgCenter, EachGameHasItsOwnGlobalDispatcher) {
  int key = 0;
  {
    testing::FreshGame first;
    MsgCenter::instance().addListener("E", Function::plain(&key, [](Message&) {}));
    EXPECT_TRUE(MsgCenter::instance().hasListeners("E"));
  }
  testing::FreshGame second;
  EXPECT_FALSE(MsgCenter::instance().hasListeners("E"));
}

}  // namespace
}  // namespace castaway
