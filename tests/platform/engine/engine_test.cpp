/*
 * Drives an engine through virtual time, pointer input, app notices, particles, animation and
 * scene loading, and checks what nodes and callbacks end up with. The fixture tests share one
 * pattern: build nodes or timers on a headless engine, move time with run, runFor or frame, then
 * compare recorded calls or node state. Nothing happens between those calls, so a check placed
 * before one sees the old state. The tests at the end build their own setup: the engine held by
 * the game, a windowed engine on the dummy driver, and the locale table.
 */
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/canvas_view.h"
#include "platform/engine/node_properties.h"
#include "platform/engine/particles.h"
#include "platform/engine/system_services.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

// A headless engine on a fresh game: virtual time, no video at all.
class HeadlessEngineTest : public ::testing::Test {
 protected:
  // The button part is added here, so callers may use button() on the returned node without a null
  // check. The reference is good until the node or the parent above it is destroyed.
  Node& button(const std::string& name, Node& parent, Vec2 at, Vec2 size = {100, 60}) {
    Node& node = engine.scene().create(name, parent);
    node.setPosition(at);
    node.setSize(size);
    node.addButton();
    return node;
  }

  // The order matters: the fresh game is in place before the engine is built and outlives it, and
  // the lifetime that owns the timers ends first, while the engine still exists.
  testing::FreshGame fresh;
  Engine engine;
  Lifetime lifetime;
};

TEST_F(HeadlessEngineTest, VirtualTimeJumpsToTheNextCall) {
  std::vector<double> ranAt;
  TimeSource& time = engine.time();
  time.timers().schedule(lifetime.owner(), "delayToDie", 3.0, [&] { ranAt.push_back(time.now()); });
  time.timers().schedule(lifetime.owner(), "later", 10.0, [&] { ranAt.push_back(time.now()); });
  const double clockBefore = fresh.clock().programSeconds();
  engine.run();  // ends once nothing is left to wait for
  EXPECT_EQ(ranAt, (std::vector<double>{3.0, 10.0}));
  EXPECT_TRUE(engine.idle());
  // Both delays count from the same start, so the game's clock moves by 10 seconds, not 13. The
  // difference is compared because the clock need not start at zero.
  EXPECT_DOUBLE_EQ(fresh.clock().programSeconds() - clockBefore, 10.0);
  EXPECT_EQ(engine.framesDrawn(), 0u);  // headless draws nothing
}

TEST_F(HeadlessEngineTest, RunForStepsTweensFrameByFrame) {
  Node& panel = engine.scene().create("titlePanel");
  moveTo(engine.scene(), panel.id(), {0, 805}, 0.5);
  engine.runFor(0.25);
  // Half of the 0.5 second move has passed, so the panel is half way to 805, at 402.5. The
  // tolerance is for the step-by-step motion; once the move ends, the position must be exact.
  EXPECT_NEAR(panel.position().y, 402.5f, 0.5f);
  engine.runFor(1.0);
  EXPECT_EQ(panel.position(), (Vec2{0, 805}));
  // 0.25 + 1.0: runFor lets its whole span pass, although the move was over at 0.5.
  EXPECT_NEAR(engine.time().now(), 1.25, 1e-9);
  // A tween on a destroyed node stops quietly.
  Node& gone = engine.scene().create("gone");
  // The move is given the node's id, not the reference, so it can outlast the node destroyed on
  // the next line.
  moveTo(engine.scene(), gone.id(), {100, 0}, 1.0);
  engine.scene().destroy(gone);
  engine.runFor(2.0);
  EXPECT_FALSE(engine.time().isAnimating());
}

// A frame runs its listeners as they stood when it began, less those
// removed meanwhile: a screen that stops listening during a frame (it was
// closed by an earlier listener) gets no step of that frame.
TEST_F(HeadlessEngineTest, FrameListenersChangedDuringAFrame) {
  std::vector<std::string> calls;
  // Both ids are declared ahead because the first listener captures them by reference before they
  // have their values.
  int closing = 0;
  int added = 0;
  // The lambda names the very variable it initializes. That works because it runs inside frame(),
  // long after the id has been stored; a listener called at once on being added would read it too
  // early.
  const int first = engine.addFrameListener([&](double) {
    calls.push_back("first");
    engine.removeFrameListener(closing);
    engine.removeFrameListener(first);
    added = engine.addFrameListener([&](double) { calls.push_back("added"); });
  });
  closing = engine.addFrameListener([&](double) { calls.push_back("closing"); });
  engine.addFrameListener([&](double) { calls.push_back("last"); });
  EXPECT_EQ(engine.addFrameListener(nullptr), 4);  // an id, and nothing kept

  // An empty timer gives the frame a moment to move virtual time to. The second frame needs a new
  // one, as this one is used up.
  engine.time().timers().schedule(lifetime.owner(), "tick", 0.5, [] {});
  engine.frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
  calls.clear();
  engine.time().timers().schedule(lifetime.owner(), "tick", 0.5, [] {});
  engine.frame();
  // The listener added during the first frame joins behind those already there, so it runs after
  // "last".
  EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
  engine.removeFrameListener(added);
  engine.removeFrameListener(added);  // gone already: nothing happens
}

TEST_F(HeadlessEngineTest, PressesGoThroughHitTestingAndFeedback) {
  std::vector<std::string> calls;
  Node& draw = button("actDraw", engine.scene().root(), {0, -300});
  draw.button()->clicks.add([&] { calls.push_back("draw"); });

  engine.pointerDown({0, -300});
  EXPECT_EQ(engine.scene().held(), draw.id());  // shrunk while held
  engine.pointerMove({200, 200});
  EXPECT_EQ(engine.scene().held(), NodeId{});  // feedback off while away
  engine.pointerUp({200, 200});                // released elsewhere: no press
  EXPECT_TRUE(calls.empty());

  EXPECT_TRUE(engine.tapNode(draw.id()));
  EXPECT_EQ(calls, (std::vector<std::string>{"draw"}));

  // A modal alert covers the screen: the button beneath takes no press.
  Node& alert = engine.scene().create("alert");
  // A stretched node takes its extent from its parent, so a size of {0, 0} means exactly as large
  // as the canvas, not empty.
  alert.setStretch(true);
  alert.setSize({0, 0});
  alert.setBlocksInput(true);
  // tapNode is subject to hit testing like a real tap: it answers false when something else covers
  // the node, even though the node itself is active and has a button.
  EXPECT_FALSE(engine.tapNode(draw.id()));
  EXPECT_FALSE(engine.tap({0, -300}));
  EXPECT_EQ(calls.size(), 1u);
  Node& ok = button("ok", alert, {0, 0});
  // The click destroys the alert and with it the button being pressed, so the press must survive
  // the loss of its own node. Afterwards the button beneath can be reached again.
  ok.button()->clicks.add([&] { engine.scene().destroy(alert); });
  EXPECT_TRUE(engine.tapNode(ok.id()));
  EXPECT_TRUE(engine.tapNode(draw.id()));
  // One press before the alert and one after it; the two blocked taps added nothing.
  EXPECT_EQ(calls.size(), 2u);
}

// A closed title slides to y 805 and stays active above the canvas: taps
// on it, as a script makes them, find nothing to press.
TEST_F(HeadlessEngineTest, APanelSlidOffTheCanvasTakesNoTap) {
  Node& panel = engine.scene().create("titlePanel");
  panel.setStretch(true);
  panel.setSize({0, 0});
  int starts = 0;
  Node& start = button("startBtn", panel, {0, -100});
  start.button()->clicks.add([&] { ++starts; });
  EXPECT_TRUE(engine.tapNode(start.id()));

  moveTo(engine.scene(), panel.id(), {0, 805}, 0.5);
  engine.runFor(0.6);
  // The panel is still active, so the refused tap below is due to its place and not to its being
  // hidden.
  EXPECT_TRUE(panel.activeInHierarchy());
  EXPECT_FALSE(engine.tapNode(start.id()));
  // The button sits at -100 inside a panel now at 805, so it is at 705, well beyond the canvas's
  // upper edge at 400.
  EXPECT_FALSE(engine.tap({0, 705}));
  EXPECT_EQ(starts, 1);

  moveTo(engine.scene(), panel.id(), {0, 0}, 0.5);
  engine.runFor(0.6);
  EXPECT_TRUE(engine.tapNode(start.id()));
  EXPECT_EQ(starts, 2);
}

TEST_F(HeadlessEngineTest, NoticesReachListenersAndAlternate) {
  std::vector<std::string> seen;
  AppNotices& notices = engine.notices();
  // Declared before the first listener, which captures it, and filled in once the second is
  // registered. On later notices the first listener passes the same id again, which must do no
  // harm.
  int second = 0;
  notices.listen([&](AppNotice n) {
    seen.push_back("a:" + std::string(noticeName(n)));
    notices.unlisten(second);  // the second hears nothing of this notice
  });
  second = notices.listen([&](AppNotice n) { seen.push_back("b:" + std::string(noticeName(n))); });
  engine.notify(AppNotice::background);
  engine.notify(AppNotice::background);  // already there: not sent again
  engine.notify(AppNotice::foreground);
  engine.notify(AppNotice::foreground);
  engine.notify(AppNotice::quit);
  // Five notices were sent but three arrive: the repeated background and foreground are dropped.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:background", "a:foreground", "a:quit"}));
}

TEST_F(HeadlessEngineTest, ParticlesPlayOnShowAndClearWhenHidden) {
  Node& pt = engine.scene().create("newRecordPt");
  ParticleEffect& fx = pt.addParticles();
  fx.lifetime = 0.5f;
  // Hidden before the first frame, so the effect has had no chance to start.
  pt.setActive(false);
  engine.runFor(0.1);
  EXPECT_FALSE(pt.particles()->playing);

  pt.setActive(true);  // "show newRecordPt" plays it
  engine.runFor(0.05);
  EXPECT_TRUE(pt.particles()->playing);
  // The test sets no count, so these are the dots of a default effect, all present shortly after
  // the node is shown.
  EXPECT_EQ(pt.particles()->particles.size(), 24u);
  engine.runFor(1.0);  // every dot has lived its life
  EXPECT_FALSE(pt.particles()->playing);

  // The node is already active, so showing it would change nothing; this call starts the effect
  // again.
  playParticles(pt);
  engine.runFor(0.05);
  EXPECT_TRUE(pt.particles()->alive());
  hideParticles(pt);
  EXPECT_FALSE(pt.active());
  // No frame runs after hiding, so the dots must be cleared at once and not at the next step.
  EXPECT_FALSE(pt.particles()->alive());
}

TEST_F(HeadlessEngineTest, HeadlessOpensNoAddressAndTakesNoScreenshot) {
  EXPECT_TRUE(engine.openUrl("https://example.com/castaway"));
  EXPECT_FALSE(engine.screenshot("/tmp/never.png"));
}

TEST_F(HeadlessEngineTest, AnimationCurvesAndEventsReachNodes) {
  Node& overlay = engine.scene().create("overlay");
  Node& mask = engine.scene().create("mask", overlay);
  Node& skip = engine.scene().create("skipBtn", overlay);
  skip.setActive(false);
  auto asset = std::make_shared<AnimatorAsset>();
  AnimatorAsset::State fade;
  fade.name = "FadeInOut";
  fade.clip.duration = 2.0;
  // Keys are pairs of time and value. At 1.0 the opacity peaks at 1 and y is half way to 100, at
  // 50; the skip button turns on between 1.4 and 1.6. The last two curves name a node and a
  // property that do not exist and must not disturb the others.
  fade.clip.curves = {
      Curve{"mask", "opacity", {{0.0, 0.0f}, {1.0, 1.0f}, {2.0, 0.0f}}},
      Curve{"mask", "position.y", {{0.0, 0.0f}, {2.0, 100.0f}}},
      Curve{"skipBtn", "active", {{0.0, 0.0f}, {1.4, 0.0f}, {1.6, 1.0f}}},
      Curve{"nowhere", "opacity", {{0.0, 1.0f}}},
      Curve{"mask", "no.such.property", {{0.0, 1.0f}}},
  };
  fade.clip.events = {ClipEvent{1.0, "nextDay"}};
  asset->states.push_back(fade);
  int nights = 0;
  // The resolver starts at the overlay, so the curves' names are looked up beneath it.
  auto animator = engine.time().makeAnimator(overlay.owner(), asset,
                                             nodeResolver(engine.scene(), overlay.id()));
  animator->bindOperation("nextDay", [&] { ++nights; });
  animator->play("FadeInOut");
  engine.runFor(1.0);
  EXPECT_NEAR(mask.opacity(), 1.0f, 1e-3f);
  EXPECT_NEAR(mask.position().y, 50.0f, 1e-3f);
  // The event lies exactly at the end of the span just run and must already have fired, once.
  EXPECT_EQ(nights, 1);
  EXPECT_FALSE(skip.active());
  engine.runFor(1.0);
  EXPECT_TRUE(skip.active());
  EXPECT_NEAR(mask.opacity(), 0.0f, 1e-3f);
}

TEST_F(HeadlessEngineTest, LoadSceneReplacesTheCanvas) {
  engine.scene().create("launch");
  const LayoutLoad missing = engine.loadScene("no_such_scene");
  EXPECT_EQ(missing.root, nullptr);
  // The old canvas is gone even though the new layout could not be loaded, so a failed load leaves
  // no earlier screen to fall back on.
  EXPECT_EQ(engine.scene().find("launch"), nullptr);
  EXPECT_FALSE(missing.errors.empty());
}

TEST(EngineInGame, IsTheGamesOwnAndHeadlessByDefault) {
  testing::FreshGame fresh;
  Engine& engine = game().get<Engine>();
  EXPECT_EQ(engine.mode(), RunMode::headless);
  // The game's engine and gameTime() must share one time source, or timers set through one would
  // not advance with the other.
  EXPECT_EQ(&engine.time(), &gameTime());
  EXPECT_TRUE(engine.start());
}

// The window code path, on SDL's dummy driver (CI has no display; a developer
// with one is not shown a window).
TEST(WindowedEngine, RunsOnTheDummyDriver) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The null test must come first, since a string_view cannot be made from a null pointer.
  if (driver == nullptr || std::string_view(driver) != "dummy") {
    GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  }
  testing::FreshGame fresh;
  EngineOptions options;
  options.mode = RunMode::windowed;
  Engine engine(options);
  std::string why;
  ASSERT_TRUE(engine.start(&why)) << why;
  // With a window, time follows the real clock, so this test draws single frames and does not use
  // runFor.
  EXPECT_FALSE(engine.virtualTime());
  engine.scene().create("box").addImage().color = Color{255, 0, 0, 255};
  EXPECT_TRUE(engine.frame());
  EXPECT_EQ(engine.framesDrawn(), 1u);
  const std::string path =
      (std::filesystem::temp_directory_path() / "castaway_windowed_shot.png").string();
  EXPECT_TRUE(engine.screenshot(path));
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

TEST(SystemLanguage, MapsLocalesToGameLanguages) {
  struct Case {
    const char* language;
    const char* country;
    const char* expected;
  };
  // For plain "zh" the country decides: TW and HK give Traditional. A script tag such as "zh-Hant"
  // decides without a country. A language not handled, or none, falls back to English.
  const Case cases[] = {
      {"zh", "", "Chinese"},
      {"zh", "CN", "Chinese"},
      {"zh-Hans", "", "Chinese"},
      {"zh", "TW", "Chinese (Traditional)"},
      {"zh", "HK", "Chinese (Traditional)"},
      {"zh-Hant", "", "Chinese (Traditional)"},
      {"ja", "JP", "Japanese"},
      {"en", "US", "English"},
      {"fr", "", "English"},
      {"", "", "English"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(languageForLocale(c.language, c.country), c.expected)
        << c.language << "_" << c.country;
  }
}

}  // namespace
}  // namespace castaway::engine
