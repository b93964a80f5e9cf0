/*
 * Runs script commands against a real headless engine and checks both their effect and the reason
 * given when they do not hold. The fixture builds a small scene, and the tests drive it through
 * run for one parsed command, runScript for a whole text, or the runner's own methods. A result
 * says whether the command held and why not; runScript adds the line and the command and stops at
 * the first failure. Time moves only while the runner waits or acts, so the clock values checked
 * here do not depend on the speed of the machine. ScriptScrollTest swaps the scene for a long list
 * to test dragging.
 */
#include "app/launch/script_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_properties.h"
#include "screens/run/main_scene.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// A headless engine with a small hand-made scene:
//   panel/ok (button)  panel/sound (toggle)  panel/label (marked-up text)
//   panel/off (button, not pressable)  panel/box/deep/inner (nested)
//   panel/health (bar at 37.5 of 100)  hidden/button (under an inactive parent)
class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The engine goes into the game context first and the runner then works on that same engine, so
  // code that asks the context for it sees this scene too.
  ScriptRunnerTest()
      : engine(game().replace<engine::Engine>(std::make_unique<engine::Engine>())),
        runner(engine, out) {
    engine::Scene& scene = engine.scene();
    engine::Node& panel = scene.create("panel");
    // Stretched with a size of 0, the panel fills its parent, which the dump below shows as 450 by
    // 800.
    panel.setStretch(true);
    panel.setSize({0, 0});
    engine::Node& ok = button("ok", panel, {0, -200});
    // Counting in the click handler proves that a tap reached the button, not just that the runner
    // reported success.
    ok.button()->clicks.add([this] { ++presses; });
    engine::Node& sound = scene.create("sound", panel);
    sound.setPosition({0, 100});
    sound.addToggle();
    engine::Node& label = scene.create("label", panel);
    // Scripts see the text without its markup, "12.5/60"; the tests rely on "<color" not being
    // found.
    label.addText().text = "<color=#aa0000>12.5</color>/60";
    button("off", panel, {150, 0}).button()->pressable = false;
    engine::Node& deep = scene.create("deep", scene.create("box", panel));
    scene.create("inner", deep).addText().text = "found";
    engine::ValueBar& health = scene.create("health", panel).addBar();
    health.max = 100.0f;
    // expect-value compares with this raw value, 37.5, and not with the filled share of 0.375.
    health.value = 37.5f;
    engine::Node& volume = scene.create("volume", panel);
    volume.setPosition({0, -100});
    volume.setSize({200, 40});
    volume.addSlider().value = 1.0f;
    engine::Node& hidden = scene.create("hidden");
    // The child button stays active itself; it is hidden only through its parent.
    hidden.setActive(false);
    button("button", hidden, {0, 0});
  }

  // Adds a button of 120 by 60. At {0, -200} the ok button covers heights -230 to -170, clear of
  // the slider at -120 to -80, so nothing in the panel lies over it.
  engine::Node& button(const std::string& name, engine::Node& parent, Vec2 at) {
    engine::Node& node = engine.scene().create(name, parent);
    node.setPosition(at);
    node.setSize({120, 60});
    node.addButton();
    return node;
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  // Members are set up in the order they are declared, and the runner takes engine and out, so
  // both must stay above it.
  engine::Engine& engine;
  std::ostringstream out;
  ScriptRunner runner;
  int presses = 0;
};

struct Expectation {
  const char* line;
  bool holds;
  const char* mentions;  // in the reason, when it fails
};

// Each command on the scene above, by the line a script would hold.
TEST_F(ScriptRunnerTest, EachCommandHoldsOrSaysWhy) {
  // The rows share one scene and run in order, so later rows see what earlier ones did. The slide
  // to 0.25 is read back by the next row, and again after the refused slide to 1.5 to show that a
  // refused value changes nothing.
  const Expectation cases[] = {
      {"tap panel/ok", true, ""},
      {"tap //ok", true, ""},
      {"tap panel/nothing", false, "no node at \"panel/nothing\""},
      {"tap //nothing", false, "no node at \"//nothing\""},
      {"tap hidden/button", false, "hidden/button is not shown"},
      {"tap //off", false, "cannot be pressed"},
      {"tap panel/label", false, "cannot be pressed"},
      {"expect panel/label 12.5/60", true, ""},
      {"expect //label /60", true, ""},
      {"expect //label <color", false, "shows \"12.5/60\", not \"<color\""},
      {"expect //inner found", true, ""},
      {"expect //box/deep/inner found", true, ""},
      {"expect //ok anything", false, "has no text"},
      {"expect //gone text", false, "no node"},
      {"expect-visible panel/ok", true, ""},
      {"expect-visible hidden/button", false, "is hidden"},
      {"expect-hidden hidden/button", true, ""},
      {"expect-hidden //hidden", true, ""},
      {"expect-hidden panel/ok", false, "is visible"},
      {"expect-hidden //gone", false, "no node"},
      {"expect-visible //gone", false, "no node"},
      {"shot out.png", false, "headless"},
      {"show titlePanel", false, "no screen manager"},
      {"dump //gone", false, "no node"},
      {"expect-value //health 37.5", true, ""},
      {"expect-value //health 37.5004", true, ""},
      {"expect-value //health 37.6", false, "panel/health holds 37.5, not 37.6"},
      {"expect-value //health 37.6 0.15", true, ""},
      {"expect-value panel/sound 0", true, ""},
      {"expect-value panel/sound 1", false, "holds 0, not 1"},
      {"expect-value //label 1", false, "has no value bar, toggle or slider"},
      {"expect-value //volume 1", true, ""},
      {"slide //volume 0.25", true, ""},
      {"expect-value //volume 0.25", true, ""},
      {"slide //volume 1.5", false, "takes values from 0 to 1, not 1.5"},
      {"slide //health 0.5", false, "has no slider"},
      {"expect-value //volume 0.25", true, ""},
      {"expect-played sfx/btn 0", false, "no sound manager"},
      {"expect-value //gone 1", false, "no node"},
      {"expect-panel titlePanel", false, "no screen manager"},
      {"key D", false, "no handler took the key D"},
      {"wait-idle", true, ""},
      {"try tap //nothing", true, ""},
      {"try tap //ok", true, ""},
      {"try expect //label 99", true, ""},
  };
  for (const Expectation& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript script = parseScript(c.line);
    ASSERT_TRUE(script.ok());
    const CommandResult result = runner.run(script.commands.at(0));
    EXPECT_EQ(result.held, c.holds) << result.why;
    if (!c.holds) {
      EXPECT_NE(result.why.find(c.mentions), std::string::npos) << result.why;
    }
  }
  // Three rows press the button: "tap panel/ok", "tap //ok" and "try tap //ok". The failing taps
  // add nothing.
  EXPECT_EQ(presses, 3);
}

// The failed tap on the first line is turned into success by its try, so the second line still
// runs. Its reason is kept in the log with the line number and the whole command.
TEST_F(ScriptRunnerTest, TryHoldsWhenItsCommandFailsAndNotesWhy) {
  const std::optional<ScriptFailure> failure = runner.runScript(
      "try tap hidden/button\n"
      "tap //ok\n");
  EXPECT_FALSE(failure.has_value()) << failure->text();
  EXPECT_EQ(presses, 1) << "the script went on";
  EXPECT_EQ(log.countHolding("script: line 1: try tap hidden/button: hidden/button is not shown"),
            1);
  EXPECT_TRUE(log.warnings().empty()) << "a note, not a warning";
}

// A screen stacks its alerts under one layer, each with a backdrop that
// takes every press: only the newest one's OK can be pressed.
TEST_F(ScriptRunnerTest, APathByNameTapsTheOkOfTheAlertOnTop) {
  engine::Scene& scene = engine.scene();
  engine::Node& layer = scene.create("alertLayer");
  // Records which alert closed, in order, since both have the same name and the same children.
  std::vector<int> closed;
  for (int which = 1; which <= 2; ++which) {
    engine::Node& alert = scene.create("alert", layer);
    alert.setStretch(true);
    alert.setSize({0, 0});
    alert.setBlocksInput(true);
    engine::Node& ok = button("ok", scene.create("content", alert), {0, 0});
    // which is copied because it changes with the loop, while alert refers to a node held by the
    // scene, which is still there when the press comes. The handler removes its own alert, which
    // uncovers the one beneath.
    ok.button()->clicks.add([&scene, &closed, &alert, which] {
      closed.push_back(which);
      scene.destroy(alert);
    });
  }
  ASSERT_TRUE(runner.tap("//ok")) << "the newer alert";
  ASSERT_TRUE(runner.tap("//content/ok")) << "then the older one, now on top";
  // The second alert was made last and so lies on top; it must close first.
  EXPECT_EQ(closed, (std::vector<int>{2, 1}));
  EXPECT_TRUE(runner.tap("//ok")) << "then the panel's own";
  EXPECT_EQ(presses, 1);
}

// Idle means that no tween is playing or waiting in its delay. Timers do not count, since one that
// repeats, like the tick here, would keep the wait from ever ending.
TEST_F(ScriptRunnerTest, WaitIdleWaitsFrameByFrameUntilNothingMoves) {
  engine::Node& ok = *engine.scene().find("panel/ok");
  Lifetime lifetime;
  int ticks = 0;
  engine.time().timers().repeating(lifetime.owner(), "tick", 0.25, 0.25, [&] { ++ticks; });
  ASSERT_TRUE(runner.waitIdle());
  EXPECT_EQ(engine.time().now(), 0.0) << "timers are not waited for";

  // A move, and a fade that waits in its delay while nothing else moves.
  engine::moveTo(engine.scene(), ok.id(), {0, 300}, 0.25);
  // The move ends at 0.25 s and the fade runs from 0.375 s to 0.5 s. In the gap between them
  // nothing changes on screen, yet the wait has to go on.
  float fade = 0.0f;
  engine.time().tweens().play(
      tweenTo(lifetime.owner(), FloatProperty{[&] { return fade; }, [&](float v) { fade = v; }},
              1.0f, 0.125)
          .withDelay(0.375));
  ASSERT_TRUE(runner.waitIdle());
  EXPECT_EQ(ok.position(), (Vec2{0, 300}));
  EXPECT_EQ(fade, 1.0f);
  // The wait goes by whole frames, so it may end up to 1/60 s after the fade does at 0.5 s.
  EXPECT_NEAR(engine.time().now(), 0.5, 1.0 / 60 + 1e-9) << "no longer than a frame past it";
  // Timers still run while the wait lasts: the ticks at 0.25 s and 0.5 s have come, and the next
  // is due at 0.75 s.
  EXPECT_EQ(ticks, 2);

  const double before = engine.time().now();
  // A move of 20 s cannot end within the limit of 2 s, so the wait must give up and say how many
  // tweens are left.
  engine::moveTo(engine.scene(), ok.id(), {0, -300}, 20.0);
  const CommandResult stuck = runner.waitIdle(2.0);
  EXPECT_FALSE(stuck);
  EXPECT_NE(stuck.why.find("something still moves after 2 s (tweens playing: 1)"),
            std::string::npos)
      << stuck.why;
  EXPECT_NEAR(engine.time().now() - before, 2.0, 1e-9) << "and no longer";
  const ParsedScript script = parseScript("wait-idle 1");
  // About 18 s of the same move remain, so the script form with its limit of 1 s fails as well.
  EXPECT_FALSE(runner.run(script.commands.at(0)));
  // No comparison with NaN holds, so a time limit of NaN would never count as reached.
  EXPECT_FALSE(runner.waitIdle(std::nan(""))) << "fails at once instead of waiting for ever";
}

// A key in a script is one word, so AC_Back stands for the engine's "AC Back", and "d" finds the
// handler for "D". Returning true tells the engine that the key was taken.
TEST_F(ScriptRunnerTest, KeyReachesTheHandlerAScreenAddedThroughTheEngine) {
  Lifetime screen;
  std::vector<std::string> keys;
  engine.addKeyHandler(screen.owner(), "D", [&] {
    keys.push_back("draw");
    return true;
  });
  engine.addKeyHandler(screen.owner(), "AC Back", [&] {
    keys.push_back("back");
    return true;
  });
  EXPECT_FALSE(runner.runScript("key D\nkey AC_Back\nkey d\n").has_value());
  EXPECT_EQ(keys, (std::vector<std::string>{"draw", "back", "draw"}));
  // A known key without a handler and a name that is no key fail for different reasons, so a
  // typing error can be told from a screen that does not listen.
  const CommandResult none = runner.key("E");
  EXPECT_FALSE(none);
  EXPECT_NE(none.why.find("no handler took the key E"), std::string::npos) << none.why;
  EXPECT_NE(runner.key("Hyperspace").why.find("no key is named"), std::string::npos);
}

// A tap acts like a press at that place on the screen: it changes a toggle, and it is refused when
// another node would take the press.
TEST_F(ScriptRunnerTest, TapFlipsAToggleAndRefusesACoveredButton) {
  ASSERT_TRUE(runner.tap("panel/sound"));
  EXPECT_TRUE(engine.scene().find("panel/sound")->toggle()->value);
  ASSERT_TRUE(runner.tap("panel/sound"));
  EXPECT_FALSE(engine.scene().find("panel/sound")->toggle()->value);

  // Made after the panel, so it lies over it, and it takes input across the whole canvas.
  engine::Node& modal = engine.scene().create("alert");
  modal.setStretch(true);
  modal.setSize({0, 0});
  modal.setBlocksInput(true);
  const CommandResult covered = runner.tap("panel/ok");
  EXPECT_FALSE(covered);
  EXPECT_NE(covered.why.find("covered"), std::string::npos) << covered.why;
  // The refused tap must not have pressed the button through the cover.
  EXPECT_EQ(presses, 0);
}

// The timer is due at 3 s. A wait of 2.5 s leaves it unrun, and the further 0.5 s reaches it
// exactly, so a timer due at the very end of a wait still runs.
TEST_F(ScriptRunnerTest, WaitLetsTheGameRunThatLong) {
  Lifetime lifetime;
  double ranAt = -1.0;
  engine.time().timers().schedule(lifetime.owner(), "delayToDie", 3.0,
                                  [&] { ranAt = engine.time().now(); });
  ASSERT_TRUE(runner.wait(2.5));
  EXPECT_EQ(ranAt, -1.0);
  // Allows for rounding, since the clock is a sum of many frame steps.
  EXPECT_NEAR(engine.time().now(), 2.5, 1e-9);
  ASSERT_TRUE(runner.wait(0.5));
  EXPECT_DOUBLE_EQ(ranAt, 3.0);
  // A wait of 0 is valid and holds.
  EXPECT_TRUE(runner.wait(0));
}

// The first line names the current panel, "none" here as there is no screen manager. Each node
// follows with its widget or text and then x, y, width and height, indented two blanks for each
// level.
TEST_F(ScriptRunnerTest, DumpPrintsTheShownTreeWithWidgetsAndTexts) {
  ASSERT_TRUE(runner.dump("panel"));
  EXPECT_EQ(out.str(),
            "panel none\n"
            "panel @0,0,450,800\n"
            "  ok [button] @0,-200,120,60\n"
            "  sound [toggle off] @0,100,100,100\n"
            "  label \"12.5/60\" @0,0,100,100\n"
            "  off [button, not pressable] @150,0,120,60\n"
            "  box @0,0,100,100\n"
            "    deep @0,0,100,100\n"
            "      inner \"found\" @0,0,100,100\n"
            "  health [bar 37.5] @0,0,100,100\n"
            "  volume [slider 1] @0,-100,200,40\n");
  // Scaled and moved: the centre and the size as the canvas has them, a
  // half tenth rounded away from 0.
  engine::Node& box = *engine.scene().find("panel/box");
  box.setScale({0.5f, 0.5f});
  box.setPosition({-100.0f, 0.0f});
  // The box's scale of 0.5 applies to all below it. For x, -100 + 25.5 * 0.5 = -87.25, printed as
  // -87.3; for y, -10.04 * 0.5 = -5.02, printed as -5; and the size of 100 becomes 50.
  box.find("deep")->setPosition({25.5f, -10.04f});
  // Empties the output so that the next comparison sees only the next dump.
  out.str("");
  ASSERT_TRUE(runner.dump("//inner"));
  EXPECT_EQ(out.str(), "panel none\ninner \"found\" @-87.3,-5,50,50\n");
  out.str("");
  ASSERT_TRUE(runner.dump());
  EXPECT_EQ(out.str().find("hidden"), std::string::npos) << "hidden nodes are left out";
}

TEST_F(ScriptRunnerTest, AScriptStopsAtItsFirstFailingLine) {
  const std::optional<ScriptFailure> failure = runner.runScript(
      "# press twice, then look\n"
      "tap //ok\n"
      "\n"
      "tap //ok\n"
      "expect //label 99/60\n"
      "tap //ok\n");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->line, 5);
  EXPECT_EQ(failure->command, "expect //label 99/60");
  EXPECT_EQ(failure->text(),
            "line 5: expect //label 99/60: panel/label shows \"12.5/60\", not \"99/60\"");
  EXPECT_EQ(presses, 2) << "nothing after the failing line runs";

  // A failure leaves nothing behind in the runner: a new script runs from its first line.
  EXPECT_FALSE(runner.runScript("tap //ok\nexpect-visible //ok\n").has_value());
  EXPECT_EQ(presses, 3);
}

// The whole text is parsed before anything runs, so the bad second line keeps even the valid tap
// above it from pressing.
TEST_F(ScriptRunnerTest, AScriptWithABadLineRunsNothing) {
  const std::optional<ScriptFailure> failure = runner.runScript("tap //ok\nwait forever\n");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->line, 2);
  EXPECT_EQ(presses, 0);
}

// A file that cannot be read comes back as a failure like any other, with its reason.
TEST_F(ScriptRunnerTest, AMissingScriptFileIsAFailure) {
  const std::optional<ScriptFailure> failure = runner.runFile("/nonexistent/dir/script.txt");
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->why.find("cannot read"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ShowSwitchesThroughTheScreenManager) {
  game().localization().loadShipped();
  // Removes the hand-made nodes, so that paths such as //rankPanel can match only the real
  // screens.
  engine.scene().clear();
  // Brings the screen manager that show and expect-panel need; without one they fail, as the table
  // above shows.
  MainScene main(engine.scene(), engine.layouts(), engine.scene().root());
  ASSERT_TRUE(main.ok()) << main.report();
  ASSERT_TRUE(runner.expectPanel("titlePanel"));
  ASSERT_TRUE(runner.show("rankPanel"));
  // The new panel is current as soon as show returns, without a wait for the slide to end.
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "rankPanel");
  ASSERT_TRUE(runner.expectPanel("rankPanel"));
  const CommandResult other = runner.expectPanel("titlePanel");
  EXPECT_FALSE(other);
  EXPECT_NE(other.why.find("the current panel is rankPanel, not titlePanel"), std::string::npos)
      << other.why;
  // The title slid away above is still shown; the dump says which is current.
  ASSERT_TRUE(runner.dump("//rankPanel/heading"));
  // Only the start is compared, up to the "@", so the place of the heading is left open.
  EXPECT_EQ(out.str().rfind("panel rankPanel\nheading \"Records\" @", 0), 0u) << out.str();
  const CommandResult unknown = runner.show("nowhere");
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.why.find("\"nowhere\""), std::string::npos);
}

// A list of 20 rows of 60 in a view 300 high, 900 units of scrolling, each
// row counting its presses.
class ScriptScrollTest : public ScriptRunnerTest {
 protected:
  // The base class has already built its scene, which is cleared here; the engine, the runner and
  // the log are kept.
  ScriptScrollTest() {
    engine::Scene& scene = engine.scene();
    scene.clear();
    engine::Node& view = scene.create("listObj");
    view.setSize({300, 300});
    view.addScroll();
    engine::Node& content = scene.create("listContent", view);
    // Anchor and pivot at the top middle hang the content from the top edge of the view. With 1200
    // of content in 300 of view, 900 is left to scroll.
    content.setAnchor({0.5f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    content.setSize({300, 1200});
    for (int i = 0; i < 20; ++i) {
      // Row i starts 60 * i below the top, so item5 covers 240 to 300 and item6 covers 300 to 360.
      engine::Node& row = button("item" + std::to_string(i + 1), content, {0, -60.0f * i});
      row.setAnchor({0.5f, 1.0f});
      row.setPivot({0.5f, 1.0f});
      // Replaces the 120 by 60 that button gave, so the rows fill the width and drags have to
      // start on top of them.
      row.setSize({300, 60});
      row.button()->clicks.add([this] { ++rowPresses; });
    }
    list = &view;
  }
  // 0 with the list at its top, 900 at its end.
  float offset() const { return engine::scrollOffset(*list); }

  engine::Node* list = nullptr;
  int rowPresses = 0;
};

TEST_F(ScriptScrollTest, ScrollDragsTheContentByExactlyTheDistance) {
  const std::optional<ScriptFailure> failure = runner.runScript(
      "scroll listObj 150\n"
      "tap listObj/listContent/item5\n");
  ASSERT_FALSE(failure.has_value()) << failure->text();
  // The view now shows 150 to 450 of the content, and item5 at 240 to 300 lies well inside it for
  // the tap.
  EXPECT_FLOAT_EQ(offset(), 150.0f);
  EXPECT_FALSE(engine.scrolls().moving());  // held still before letting go: no glide
  EXPECT_EQ(rowPresses, 1);                 // the tap, not the drags over the rows
  // Short, long (in several strokes), back up, and past the ends.
  EXPECT_TRUE(runner.scroll("listObj", 3));
  // Even a drag of 3 units moves the list by its full length; nothing is lost to the small
  // movement that tells a drag from a press.
  EXPECT_FLOAT_EQ(offset(), 153.0f);
  EXPECT_TRUE(runner.scroll("//listObj", 600));
  EXPECT_FLOAT_EQ(offset(), 753.0f);
  EXPECT_TRUE(runner.scroll("listObj", -153));
  // A negative distance goes back towards the top: 753 - 153 = 600.
  EXPECT_FLOAT_EQ(offset(), 600.0f);
  EXPECT_TRUE(runner.scroll("listObj", 5000));
  // The distance asked for is cut at the end of the list, and the command still holds.
  EXPECT_FLOAT_EQ(offset(), 900.0f);
  EXPECT_TRUE(runner.scroll("listObj", -5000));
  EXPECT_EQ(offset(), 0.0f);
  EXPECT_EQ(rowPresses, 1);
}

TEST_F(ScriptScrollTest, ScrollAndTapSayWhyTheyCannot) {
  // At offset 0 the view ends at 300, exactly where item6 begins, so that row is the first one
  // fully out of sight.
  const struct {
    const char* line;
    const char* mentions;
  } cases[] = {
      {"scroll //nowhere 10", "no node at"},
      {"scroll listObj/listContent 10", "is no scroll view"},
      {"tap listObj/listContent/item6", "is scrolled out of listObj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<ScriptFailure> failure = runner.runScript(c.line);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->why.find(c.mentions), std::string::npos) << failure->why;
  }
  list->setActive(false);
  EXPECT_NE(runner.scroll("listObj", 10).why.find("is not shown"), std::string::npos);
  // Shown again, so that the next refusal can come only from the cover.
  list->setActive(true);
  engine::Node& modal = engine.scene().create("alertLayer");
  modal.setStretch(true);
  modal.setBlocksInput(true);
  EXPECT_NE(runner.scroll("listObj", 10).why.find("covered"), std::string::npos);
  // None of the refused scrolls has moved the list.
  EXPECT_EQ(offset(), 0.0f);
}

}  // namespace
}  // namespace castaway
