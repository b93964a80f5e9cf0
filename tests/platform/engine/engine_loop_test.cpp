// How the main loop spends real time: it sleeps until the next timer or
// frame instead of spinning, looks for input in short steps on a driver
// that cannot wait for it, and fills quiet moments with idle work.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/node_properties.h"
#include "platform/engine/scroll_view.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

// Makes SDL pick a video driver that does not exist while it lives, so a
// window cannot open; the driver choice goes back to normal afterwards.
class NoVideoDriver {
 public:
  NoVideoDriver() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "castaway-no-such-driver", SDL_HINT_OVERRIDE);
  }
  ~NoVideoDriver() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  NoVideoDriver(const NoVideoDriver&) = delete;
  NoVideoDriver& operator=(const NoVideoDriver&) = delete;
};

// A real-time engine on the fresh game's manual clock: every sleep the loop
// asks for is written down and moves the clock by as much, as a real sleep
// would, so the test sees the loop's real-time behaviour at once.
class RealTimeLoop : public ::testing::Test {
 protected:
  EngineOptions options(RunMode mode) {
    EngineOptions o;
    o.mode = mode;
    o.virtualTime = false;
    o.sleep = [this](double seconds) {
      naps.push_back(seconds);
      fresh.clock().advance(seconds);
      if (onNap) onNap();
    };
    return o;
  }
  double slept() const { return std::accumulate(naps.begin(), naps.end(), 0.0); }

  testing::FreshGame fresh;
  Lifetime lifetime;
  std::vector<double> naps;
  std::function<void()> onNap;
};

struct NoWindowCase {
  const char* what;
  RunMode mode;
  bool windowFails;
};

class RealTimeWithoutWindow : public RealTimeLoop,
                              public ::testing::WithParamInterface<NoWindowCase> {};

// With no event source the loop sleeps until the next call is due (at most
// a second at a time) and, while something moves, for the rest of each
// frame: no pass goes by without a sleep.
TEST_P(RealTimeWithoutWindow, SleepsUntilTheNextCallOrFrame) {
  std::optional<NoVideoDriver> noDriver;
  if (GetParam().windowFails) noDriver.emplace();
  Engine engine(options(GetParam().mode));
  if (GetParam().windowFails) {
    std::string why;
    EXPECT_FALSE(engine.start(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(engine.mode(), RunMode::headless);
  } else {
    EXPECT_TRUE(engine.start());
  }
  EXPECT_FALSE(engine.virtualTime());

  std::vector<double> ranAt;
  TimeSource& time = engine.time();
  time.timers().schedule(lifetime.owner(), "delayToDie", 2.5, [&] { ranAt.push_back(time.now()); });
  int passes = 0;
  while (ranAt.empty() && passes < 100) {
    engine.frame();
    ++passes;
  }
  EXPECT_EQ(ranAt, (std::vector<double>{2.5}));
  EXPECT_EQ(naps, (std::vector<double>{1.0, 1.0, 0.5}));
  EXPECT_EQ(passes, 3);

  // Half a second of movement at 60 frames a second: each frame sleeps out
  // what is left of its 1/60 s (all of it, on a clock that moves only in sleeps).
  naps.clear();
  Node& panel = engine.scene().create("titlePanel");
  moveTo(engine.scene(), panel.id(), {0, 805}, 0.5);
  passes = 0;
  while (time.isAnimating() && passes < 1000) {
    engine.frame();
    ++passes;
  }
  EXPECT_EQ(panel.position(), (Vec2{0, 805}));
  EXPECT_GE(passes, 31);  // a first step of 0 s, then 30 frames (one more for rounding)
  EXPECT_LE(passes, 32);
  // The pass that ends the slide has no frame rest to sleep.
  ASSERT_EQ(naps.size(), static_cast<std::size_t>(passes - 1));
  for (const double nap : naps) EXPECT_NEAR(nap, 1.0 / 60.0, 1e-9);

  // Nothing left to wait for: a second's sleep a pass, never a spin.
  naps.clear();
  for (int i = 0; i < 3; ++i) engine.frame();
  EXPECT_EQ(naps, (std::vector<double>{1.0, 1.0, 1.0}));
}

INSTANTIATE_TEST_SUITE_P(Loop, RealTimeWithoutWindow,
                         ::testing::Values(NoWindowCase{"headless", RunMode::headless, false},
                                           NoWindowCase{"failedWindow", RunMode::windowed, true}),
                         [](const ::testing::TestParamInfo<NoWindowCase>& info) {
                           return info.param.what;
                         });

// The dummy driver of offscreen runs cannot wake the loop on input: it
// sleeps in steps of kInputPollSeconds and looks for input after each.
TEST_F(RealTimeLoop, ADriverThatCannotWaitIsPolledInShortSteps) {
  Engine engine(options(RunMode::offscreen));
  std::string why;
  ASSERT_TRUE(engine.start(&why)) << why;
  engine.frame();  // the first frame is drawn at once
  EXPECT_TRUE(naps.empty());
  EXPECT_EQ(engine.framesDrawn(), 1u);

  std::vector<double> ranAt;
  TimeSource& time = engine.time();
  time.timers().schedule(lifetime.owner(), "delayHideTips", 0.3,
                         [&] { ranAt.push_back(time.now()); });
  for (int i = 0; i < 3 && ranAt.empty(); ++i) engine.frame();
  ASSERT_EQ(ranAt.size(), 1u);
  EXPECT_NEAR(ranAt[0], 0.3, 0.002);
  EXPECT_NEAR(slept(), 0.3, 0.002);
  EXPECT_GE(naps.size(), 6u);
  EXPECT_LE(naps.size(), 7u);  // a last millisecond, should the sum fall short
  for (const double nap : naps) EXPECT_LE(nap, Engine::kInputPollSeconds + 1e-9);

  // Input that comes during a long wait ends it after the step it came in.
  naps.clear();
  onNap = [this] {
    if (naps.size() == 2) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  EXPECT_FALSE(engine.frame());  // the quit event closes the game
  EXPECT_EQ(naps.size(), 2u);
  EXPECT_TRUE(engine.quitting());
}

// Idle work runs only when nothing moves, one piece a pass and in order;
// work whose owner is gone is dropped.
TEST(IdleWork, RunsInQuietPassesInOrder) {
  testing::FreshGame fresh;
  Engine engine;
  Lifetime lifetime;
  Lifetime gone;
  std::vector<std::string> done;
  engine.whenIdle(lifetime.owner(), [&] { done.push_back("first"); });
  engine.whenIdle(gone.owner(), [&] { done.push_back("dropped"); });
  engine.whenIdle(lifetime.owner(), [&] { done.push_back("second"); });
  engine.whenIdle(lifetime.owner(), nullptr);  // nothing to keep
  EXPECT_EQ(engine.idleWorkPending(), 3u);
  gone.end();

  Node& panel = engine.scene().create("titlePanel");
  moveTo(engine.scene(), panel.id(), {0, 805}, 0.5);
  engine.runFor(0.25);
  EXPECT_TRUE(done.empty()) << "no idle work while the panel slides";
  engine.runFor(0.5);  // the slide ends; the rest of the step is quiet
  EXPECT_EQ(done, (std::vector<std::string>{"first"}));
  engine.frame();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(engine.idleWorkPending(), 0u);
  engine.frame();
  EXPECT_EQ(done.size(), 2u);
}

// A real-time loop with a list taller than its view: the glide after a drag
// keeps it drawing frames, then it sleeps again; a release that comes while
// the loop sleeps counts from the moment it came.
class RealTimeScroll : public RealTimeLoop {
 protected:
  RealTimeScroll() : engine(options(RunMode::headless)) {
    Node& view = engine.scene().create("listObj");
    view.setSize({300, 300});
    view.addScroll();
    Node& content = engine.scene().create("listContent", view);
    content.setAnchor({0.5f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    content.setSize({300, 3000});
    list = view.id();
  }
  float offset() { return scrollOffset(*engine.scene().find(list)); }
  // Six moves of 20 units, a frame apart.
  void dragUp() {
    engine.pointerDown({0, -100});
    for (int i = 1; i <= 6; ++i) {
      engine.runFor(1.0 / 60);
      engine.pointerMove({0, -100.0f + 20.0f * static_cast<float>(i)});
    }
  }

  Engine engine;
  NodeId list;
};

TEST_F(RealTimeScroll, AGlideDrawsFramesUntilItStopsThenTheLoopSleeps) {
  dragUp();
  engine.pointerUp({0, 20});
  EXPECT_TRUE(engine.scrolls().moving());
  engine.runFor(3.0);
  EXPECT_FALSE(engine.scrolls().moving());
  EXPECT_NEAR(offset(), 120.0 + (1200.0 - kGlideStopSpeed) * kGlideTimeConstant, 15.0);
  naps.clear();
  engine.runFor(5.0);
  EXPECT_NEAR(slept(), 5.0, 1e-6);
  EXPECT_LE(naps.size(), 6u);  // a second at a time: no frames while it stands
}

TEST_F(RealTimeScroll, AReleaseWhileTheLoopSleepsDoesNotFling) {
  dragUp();
  // The finger rests a second; the release arrives during the loop's sleep,
  // before the loop has counted that second.
  bool released = false;
  onNap = [this, &released] {
    if (released) return;
    released = true;
    engine.pointerUp({0, 20});
  };
  engine.runFor(2.0);
  ASSERT_TRUE(released);
  EXPECT_FALSE(engine.scrolls().moving());
  EXPECT_FLOAT_EQ(offset(), 120.0f);
}

// A host that runs the loop itself (a browser page) is told how long it may
// wait: the time to the next call, 0 while something moves or idle work is
// left, infinity when only input can change anything. The loop never sleeps
// for it, and the time the host waited counts in full for the timers.
TEST_F(RealTimeLoop, AHostedLoopSaysHowLongItsHostMayWait) {
  Engine engine(options(RunMode::headless));
  ASSERT_TRUE(engine.start());
  std::vector<double> ranAt;
  TimeSource& time = engine.time();
  const double first = engine.hostedFrame();
  EXPECT_TRUE(std::isinf(first));

  time.timers().schedule(lifetime.owner(), "delayToDie", 2.5, [&] { ranAt.push_back(time.now()); });
  double wait = engine.hostedFrame();
  EXPECT_DOUBLE_EQ(wait, 2.5);
  fresh.clock().advance(wait);  // the host waited as it was told
  wait = engine.hostedFrame();
  EXPECT_EQ(ranAt, (std::vector<double>{2.5}));
  EXPECT_TRUE(std::isinf(wait));

  // Input woke the host early: the time it waited still counts.
  time.timers().schedule(lifetime.owner(), "later", 10.0, [&] { ranAt.push_back(time.now()); });
  EXPECT_DOUBLE_EQ(engine.hostedFrame(), 10.0);
  fresh.clock().advance(4.0);
  EXPECT_NEAR(engine.hostedFrame(), 6.0, 1e-9);

  // Movement asks for the next frame at once, until it ends.
  Node& panel = engine.scene().create("titlePanel");
  moveTo(engine.scene(), panel.id(), {0, 805}, 0.5);
  int frames = 0;
  while ((wait = engine.hostedFrame()) == 0.0 && frames < 1000) {
    fresh.clock().advance(1.0 / 60.0);
    ++frames;
  }
  EXPECT_EQ(panel.position(), (Vec2{0, 805}));
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_GT(wait, 0.0);

  // Idle work is done one piece a pass, each pass asking for the next.
  int done = 0;
  for (int i = 0; i < 3; ++i) engine.whenIdle(lifetime.owner(), [&] { ++done; });
  EXPECT_EQ(engine.hostedFrame(), 0.0);
  EXPECT_EQ(engine.hostedFrame(), 0.0);
  EXPECT_GT(engine.hostedFrame(), 0.0);
  EXPECT_EQ(done, 3);

  EXPECT_TRUE(naps.empty());  // the host waits; the loop never slept
  engine.requestQuit();
  EXPECT_LT(engine.hostedFrame(), 0.0);
}

}  // namespace
}  // namespace castaway::engine
