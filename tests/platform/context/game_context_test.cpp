#include "platform/context/game_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/missing_game.h"

namespace castaway {
namespace {

// Managers that note their making and their end, and may reach each other.
std::vector<std::string>* journal = nullptr;

struct Counter {
  int value = 0;
};

struct Early {
  Early() { journal->push_back("make early"); }
  ~Early() { journal->push_back("end early"); }
  int value = 7;
};

// Made after Early (it reaches Early while being made), and still finds it
// alive when it ends.
struct Late {
  Late() : early(game().get<Early>().value) { journal->push_back("make late"); }
  ~Late() {
    const Early* e = game().find<Early>();
    journal->push_back(e != nullptr && e->value == 7 ? "end late, early alive" : "end late alone");
  }
  int early;
};

class GameContextTest : public ::testing::Test {
 protected:
  GameContextTest() { journal = &lines; }
  ~GameContextTest() override { journal = nullptr; }
  std::vector<std::string> lines;
};

TEST_F(GameContextTest, AManagerIsMadeOnceFoundAfterAndMadeAnewAfterAReset) {
  GameContext context(memoryServices());
  ScopedGame scope(context);
  EXPECT_EQ(context.find<Counter>(), nullptr);
  Counter& first = game().get<Counter>();
  first.value = 3;
  EXPECT_EQ(&game().get<Counter>(), &first);
  EXPECT_EQ(context.find<Counter>(), &first);

  context.reset<Counter>();
  EXPECT_EQ(context.find<Counter>(), nullptr);
  EXPECT_EQ(game().get<Counter>().value, 0);

  auto given = std::make_unique<Counter>();
  given->value = 11;
  const Counter* raw = given.get();
  EXPECT_EQ(&context.replace<Counter>(std::move(given)), raw);
  EXPECT_EQ(&game().get<Counter>(), raw);
  EXPECT_EQ(context.find<Counter>()->value, 11);
}

TEST_F(GameContextTest, ManagersEndInTheReverseOrderOfTheirMaking) {
  auto context = std::make_unique<GameContext>(memoryServices());
  {
    ScopedGame scope(*context);
    EXPECT_EQ(game().get<Late>().early, 7);  // makes Early on the way
    context.reset();                         // ends while it is the current game
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"make early", "make late", "end late, early alive",
                                             "end early"}));
}

TEST_F(GameContextTest, AGameIsCurrentWithinItsScopeOnItsThreadOnly) {
  GameContext outer(memoryServices());
  GameContext inner(memoryServices());
  ScopedGame outerScope(outer);
  outer.get<Counter>().value = 1;
  {
    ScopedGame innerScope(inner);
    EXPECT_EQ(&game(), &inner);
    EXPECT_EQ(game().get<Counter>().value, 0);
    game().get<Counter>().value = 2;

    // Another thread has no current game until it installs its own.
    GameContext other(memoryServices());
    const GameContext* seen = nullptr;
    std::thread([&] {
      EXPECT_THROW((void)game(), testing::MissingGame);
      ScopedGame otherScope(other);
      seen = &game();
    }).join();
    EXPECT_EQ(seen, &other);
  }
  EXPECT_EQ(&game(), &outer);
  EXPECT_EQ(game().get<Counter>().value, 1);
  EXPECT_EQ(inner.find<Counter>()->value, 2);
}

}  // namespace
}  // namespace castaway
