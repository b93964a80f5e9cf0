#include "app/launch/script_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/context/game_context.h"
#include "screens/run/main_scene.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// A headless engine with a small hand-made scene:
//   panel/ok (button)  panel/sound (toggle)  panel/label (marked-up text)
//   panel/off (button, not pressable)  panel/box/deep/inner (nested)
//   hidden/button (under an inactive parent)
class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest()
      : engine(game().replace<engine::Engine>(std::make_unique<engine::Engine>())),
        runner(engine, out) {
    engine::Scene& scene = engine.scene();
    engine::Node& panel = scene.create("panel");
    panel.setStretch(true);
    panel.setSize({0, 0});
    engine::Node& ok = button("ok", panel, {0, -200});
    ok.button()->clicks.add([this] { ++presses; });
    engine::Node& sound = scene.create("sound", panel);
    sound.setPosition({0, 100});
    sound.addToggle();
    engine::Node& label = scene.create("label", panel);
    label.addText().text = "<color=#aa0000>12.5</color>/60";
    button("off", panel, {150, 0}).button()->pressable = false;
    engine::Node& deep = scene.create("deep", scene.create("box", panel));
    scene.create("inner", deep).addText().text = "found";
    engine::Node& hidden = scene.create("hidden");
    hidden.setActive(false);
    button("button", hidden, {0, 0});
  }

  engine::Node& button(const std::string& name, engine::Node& parent, Vec2 at) {
    engine::Node& node = engine.scene().create(name, parent);
    node.setPosition(at);
    node.setSize({120, 60});
    node.addButton();
    return node;
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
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
  EXPECT_EQ(presses, 2);
}

TEST_F(ScriptRunnerTest, TapFlipsAToggleAndRefusesACoveredButton) {
  ASSERT_TRUE(runner.tap("panel/sound"));
  EXPECT_TRUE(engine.scene().find("panel/sound")->toggle()->value);
  ASSERT_TRUE(runner.tap("panel/sound"));
  EXPECT_FALSE(engine.scene().find("panel/sound")->toggle()->value);

  engine::Node& modal = engine.scene().create("alert");
  modal.setStretch(true);
  modal.setSize({0, 0});
  modal.setBlocksInput(true);
  const CommandResult covered = runner.tap("panel/ok");
  EXPECT_FALSE(covered);
  EXPECT_NE(covered.why.find("covered"), std::string::npos) << covered.why;
  EXPECT_EQ(presses, 0);
}

TEST_F(ScriptRunnerTest, WaitLetsTheGameRunThatLong) {
  Lifetime lifetime;
  double ranAt = -1.0;
  engine.time().timers().schedule(lifetime.owner(), "delayToDie", 3.0,
                                  [&] { ranAt = engine.time().now(); });
  ASSERT_TRUE(runner.wait(2.5));
  EXPECT_EQ(ranAt, -1.0);
  EXPECT_NEAR(engine.time().now(), 2.5, 1e-9);
  ASSERT_TRUE(runner.wait(0.5));
  EXPECT_DOUBLE_EQ(ranAt, 3.0);
  EXPECT_TRUE(runner.wait(0));
}

TEST_F(ScriptRunnerTest, DumpPrintsTheShownTreeWithWidgetsAndTexts) {
  ASSERT_TRUE(runner.dump("panel"));
  EXPECT_EQ(out.str(),
            "panel\n"
            "  ok [button]\n"
            "  sound [toggle off]\n"
            "  label \"12.5/60\"\n"
            "  off [button, not pressable]\n"
            "  box\n"
            "    deep\n"
            "      inner \"found\"\n");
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

  EXPECT_FALSE(runner.runScript("tap //ok\nexpect-visible //ok\n").has_value());
  EXPECT_EQ(presses, 3);
}

TEST_F(ScriptRunnerTest, AScriptWithABadLineRunsNothing) {
  const std::optional<ScriptFailure> failure = runner.runScript("tap //ok\nwait forever\n");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->line, 2);
  EXPECT_EQ(presses, 0);
}

TEST_F(ScriptRunnerTest, AMissingScriptFileIsAFailure) {
  const std::optional<ScriptFailure> failure = runner.runFile("/nonexistent/dir/script.txt");
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->why.find("cannot read"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ShowSwitchesThroughTheScreenManager) {
  game().localization().loadShipped();
  engine.scene().clear();
  MainScene main(engine.scene(), engine.layouts(), engine.scene().root());
  ASSERT_TRUE(main.ok()) << main.report();
  ASSERT_TRUE(runner.show("rankPanel"));
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "rankPanel");
  const CommandResult unknown = runner.show("nowhere");
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.why.find("\"nowhere\""), std::string::npos);
}

}  // namespace
}  // namespace castaway
