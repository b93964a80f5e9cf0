#include "platform/engine/press.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/hit_test.h"
#include "platform/engine/scene.h"

namespace castaway::engine {
namespace {

class PressTest : public ::testing::Test {
 protected:
  Node& button(const std::string& name, Node& parent, Rect at) {
    Node& node = scene.create(name, parent);
    node.setPivot({0, 0});
    node.setAnchor({0.5f, 0.5f});
    node.setPosition({at.x, at.y});
    node.setSize({at.w, at.h});
    node.addButton();
    return node;
  }

  Scene scene;
  std::vector<std::string> calls;
};

TEST_F(PressTest, ClickListAddClearReplace) {
  Node& ok = button("ok", scene.root(), {0, 0, 10, 10});
  ClickList& clicks = ok.button()->clicks;
  clicks.add([&] { calls.push_back("first"); });
  clicks.add([&] { calls.push_back("second"); });
  ASSERT_TRUE(press(scene, ok.id()));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  clicks.replace([&] { calls.push_back("act"); });
  clicks.add([&] { calls.push_back("close"); });
  press(scene, ok.id());
  EXPECT_EQ(calls, (std::vector<std::string>{"act", "close"}));

  calls.clear();
  clicks.clear();
  EXPECT_TRUE(press(scene, ok.id()));  // pressed, nothing to run
  EXPECT_TRUE(calls.empty());
  clicks.add(nullptr);  // an empty handler is not kept
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PressTest, NotPressableOrHiddenTakesNoPress) {
  Node& panel = scene.create("panel");
  Node& ok = button("ok", panel, {0, 0, 10, 10});
  ok.button()->clicks.add([&] { calls.push_back("ok"); });

  ok.setPressable(false);
  EXPECT_FALSE(press(scene, ok.id()));
  EXPECT_TRUE(ok.active());  // still shown
  ok.setPressable(true);
  panel.setActive(false);
  EXPECT_FALSE(press(scene, ok.id()));
  panel.setActive(true);
  EXPECT_TRUE(press(scene, ok.id()));
  EXPECT_EQ(calls.size(), 1u);
}

// A handler that changes its own button's list: what it adds waits for the
// next press, what it removes does not run in this one (a replaced "close"
// of an old alert must not close what replaced it).
TEST_F(PressTest, ListChangedDuringAPress) {
  struct Case {
    const char* what;
    void (*change)(ClickList& clicks, std::vector<std::string>& calls);
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"replaced",
       [](ClickList& clicks, std::vector<std::string>& calls) {
         clicks.replace([&calls] { calls.push_back("b"); });
       },
       {"a"},
       {"b"}},
      {"cleared", [](ClickList& clicks, std::vector<std::string>&) { clicks.clear(); }, {"a"}, {}},
      {"added to",
       [](ClickList& clicks, std::vector<std::string>& calls) {
         clicks.add([&calls] { calls.push_back("b"); });
       },
       {"a", "a2"},
       {"a", "a2", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node& ok = button(std::string("ok ") + c.what, scene.root(), {0, 0, 10, 10});
    ClickList& clicks = ok.button()->clicks;
    bool changed = false;
    clicks.add([&, change = c.change] {
      calls.push_back("a");
      if (!changed) change(ok.button()->clicks, calls);
      changed = true;
    });
    clicks.add([&] { calls.push_back("a2"); });
    calls.clear();
    press(scene, ok.id());
    EXPECT_EQ(calls, c.first);
    calls.clear();
    press(scene, ok.id());
    EXPECT_EQ(calls, c.second);
  }
}

TEST_F(PressTest, HandlersStopOnceTheButtonIsDestroyed) {
  // An alert: the action runs, then the box destroys itself; a handler
  // added after the destroying one belongs to a button that is gone.
  Node& box = scene.create("alert");
  Node& ok = button("ok", box, {0, 0, 10, 10});
  const NodeId boxId = box.id();
  ok.button()->clicks.add([&] { calls.push_back("act"); });
  ok.button()->clicks.add([&, boxId] {
    calls.push_back("close");
    scene.destroy(boxId);
  });
  ok.button()->clicks.add([&] { calls.push_back("late"); });
  EXPECT_TRUE(press(scene, ok.id()));
  EXPECT_EQ(calls, (std::vector<std::string>{"act", "close"}));
  EXPECT_FALSE(scene.alive(boxId));
}

TEST_F(PressTest, HitTestPicksTopmostActivePressable) {
  Node& under = button("under", scene.root(), {0, 0, 100, 100});
  Node& over = button("over", scene.root(), {50, 50, 100, 100});
  Node& hidden = button("hidden", scene.root(), {0, 0, 100, 100});
  hidden.setActive(false);
  Node& off = button("off", scene.root(), {0, 0, 30, 30});
  off.setPressable(false);

  struct Case {
    Vec2 point;
    const Node* expected;
  };
  const Case cases[] = {
      {{10, 10}, &under},                        // "off" lies above but is not pressable
      {{75, 75}, &over},                         // both hold it: the later sibling is on top
      {{140, 140}, &over}, {{-5, -5}, nullptr},  // nothing there
      {{60, 20}, &under},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hitTest(scene.root(), c.point), c.expected) << c.point.x << "," << c.point.y;
  }

  // A child draws over its parent; a blocking backdrop above swallows presses.
  Node& child = button("child", under, {-50, -50, 20, 20});  // the bottom-left corner
  EXPECT_EQ(hitTest(scene.root(), {10, 10}), &child);
  Node& backdrop = scene.create("backdrop");
  backdrop.setStretch(true);
  backdrop.setSize({0, 0});
  backdrop.setBlocksInput(true);
  EXPECT_EQ(hitTest(scene.root(), {10, 10}), nullptr);
  Node& alertOk = button("alertOk", backdrop, {0, 0, 20, 20});
  EXPECT_EQ(hitTest(scene.root(), {10, 10}), &alertOk);
}

// Only what the player sees can be pressed: a panel slid off the canvas
// (the title closes to y 805) and the part of a button past the edge take
// no press, even with nothing else there.
TEST_F(PressTest, HitTestStopsAtTheCanvasEdge) {
  Node& slid = scene.create("titlePanel");
  slid.setStretch(true);
  slid.setSize({0, 0});
  slid.setPosition({0, 805});
  Node& start = button("startBtn", slid, {-50, -20, 100, 40});  // the panel's centre
  Node& top = button("top", scene.root(), {-25, 380, 50, 40});  // sticks out 20 above
  Node& wide = button("wide", scene.root(), {-300, -100, 600, 20});

  struct Case {
    const char* what;
    Vec2 point;
    const Node* expected;
  };
  const Case cases[] = {
      {"the slid panel's button", {0, 805}, nullptr},
      {"the visible half of a button on the edge", {0, 390}, &top},
      {"the edge itself", {0, 400}, &top},
      {"the half above the edge", {0, 410}, nullptr},
      {"inside the left edge", {-225, -90}, &wide},
      {"past the left edge", {-226, -90}, nullptr},
      {"past the right edge", {260, -90}, nullptr},
      {"below the bottom edge", {0, -401}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hitTest(scene.root(), c.point), c.expected) << c.what;
  }

  // Slid back into view, the panel's button is pressable again.
  slid.setPosition({0, 0});
  EXPECT_EQ(hitTest(scene.root(), {0, 0}), &start);
}

// On a screen wider than the frame (a landscape window), what lies beside
// the frame is still pressable; past the screen nothing is. A small button
// with a hit size takes presses around its picture.
TEST_F(PressTest, HitTestReachesTheScreenAndTheHitArea) {
  scene.setShape(shapeCanvas(1280, 720));
  const Rect screen = scene.screen();  // 1422 x 800 around a 600 x 800 frame
  Node& side = button("side", scene.root(), {-700, -10, 100, 20});
  Node& knob = button("knob", scene.root(), {100, 100, 40, 40});
  EXPECT_EQ(hitTest(scene.root(), {-680, 0}), &side);
  EXPECT_EQ(hitTest(scene.root(), {screen.x - 1, 0}), nullptr);
  EXPECT_EQ(hitTest(scene.root(), {96, 120}), nullptr);
  knob.setHitSize({48, 56});
  EXPECT_EQ(hitTest(scene.root(), {96.5f, 120}), &knob);   // 4 to the left
  EXPECT_EQ(hitTest(scene.root(), {120, 147.5f}), &knob);  // 8 above
  EXPECT_EQ(hitTest(scene.root(), {120, 148.5f}), nullptr);
  EXPECT_EQ(hitTest(scene.root(), {95, 120}), nullptr);
  // A hit size smaller than the button never shrinks it.
  knob.setHitSize({10, 10});
  EXPECT_EQ(hitTest(scene.root(), {101, 101}), &knob);
}

TEST_F(PressTest, HitTestFollowsScaleAndTemplates) {
  Node& panel = scene.create("panel");
  panel.setScale({0.5f, 0.5f});
  Node& b = button("b", panel, {0, 0, 100, 100});
  EXPECT_EQ(hitTest(scene.root(), {40, 40}), &b);
  EXPECT_EQ(hitTest(scene.root(), {60, 60}), nullptr);
  panel.setTemplate(true);
  EXPECT_EQ(hitTest(scene.root(), {40, 40}), nullptr);

  // A template is only there to be copied: an input-blocking backdrop
  // template stretched over a button (an alert box's) does not swallow the
  // press, and neither does anything under it.
  Node& start = button("start", scene.root(), {0, 0, 100, 100});
  Node& alert = scene.create("alertPrb");
  alert.setStretch(true);
  alert.setSize({0, 0});
  alert.setBlocksInput(true);
  Node& box = scene.create("content", alert);
  box.setStretch(true);
  box.setSize({0, 0});
  box.setBlocksInput(true);
  alert.setTemplate(true);
  EXPECT_EQ(hitTest(scene.root(), {40, 40}), &start);
  alert.setTemplate(false);
  EXPECT_EQ(hitTest(scene.root(), {40, 40}), nullptr);  // a shown backdrop does
}

TEST_F(PressTest, TogglesFlipAndGroupsAreExclusive) {
  Node& group = scene.create("gears");
  std::vector<std::string> changes;
  std::vector<Node*> toggles;
  for (const char* name : {"fatessr", "fatefood", "fatewater"}) {
    Node& t = scene.create(name, group);
    Toggle& toggle = t.addToggle();
    toggle.group = "gear";
    toggle.graphic = "on";
    scene.create("on", t).setActive(false);
    const std::string n = name;
    toggle.changed.push_back([&changes, n](bool v) { changes.push_back(n + (v ? "+" : "-")); });
    toggles.push_back(&t);
  }
  setToggleValue(*toggles[0], true, false);
  EXPECT_TRUE(toggles[0]->find("on")->active());
  EXPECT_TRUE(changes.empty());

  press(scene, toggles[1]->id());
  EXPECT_EQ(changes, (std::vector<std::string>{"fatessr-", "fatefood+"}));
  EXPECT_FALSE(toggles[0]->toggle()->value);
  EXPECT_FALSE(toggles[0]->find("on")->active());
  EXPECT_TRUE(toggles[1]->find("on")->active());

  changes.clear();
  press(scene, toggles[1]->id());  // the chosen one stays on
  EXPECT_TRUE(toggles[1]->toggle()->value);
  EXPECT_TRUE(changes.empty());

  // A toggle without a group simply flips.
  Node& business = scene.create("bussinessBtn");
  business.addToggle().changed.push_back([&](bool v) { changes.push_back(v ? "on" : "off"); });
  press(scene, business.id());
  press(scene, business.id());
  EXPECT_EQ(changes, (std::vector<std::string>{"on", "off"}));
}

}  // namespace
}  // namespace castaway::engine
