#include "platform/engine/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/press.h"

namespace castaway::engine {
namespace {

// A small panel like the ones screens use:
// canvas/panel/{content/{ok, info}, card1/{Text (1), count}, deep/a/b/target}
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    panel = &scene.create("panel");
    Node& content = scene.create("content", *panel);
    scene.create("ok", content).addButton();
    scene.create("info", content).addText().text = "hello";
    Node& card = scene.create("card1", *panel);
    scene.create("Text (1)", card);
    scene.create("count", card);
    Node& a = scene.create("a", scene.create("deep", *panel));
    scene.create("target", scene.create("b", a));
  }

  Scene scene;
  Node* panel = nullptr;
};

TEST_F(SceneTest, FindsByPath) {
  struct Case {
    const char* path;
    const char* expected;  // full path, or null for no node
  };
  // Paths start at the panel. After "//" the first name is searched for at any depth and the rest
  // is followed from there: "//a/b" finds a under deep, then its child b. The panel's parent is
  // the root, so the second step of "../../.." already has nowhere to go.
  const Case cases[] = {
      {"content/ok", "canvas/panel/content/ok"},
      {"card1/Text (1)", "canvas/panel/card1/Text (1)"},
      {"", "canvas/panel"},
      {"content/../card1", "canvas/panel/card1"},
      {"//target", "canvas/panel/deep/a/b/target"},
      {"//a/b", "canvas/panel/deep/a/b"},
      {"//count", "canvas/panel/card1/count"},
      {"content/missing", nullptr},
      {"ok", nullptr},  // only direct children without "//"
      {"//nowhere", nullptr},
      {"../../..", nullptr},
  };
  for (const Case& c : cases) {
    Node* found = panel->find(c.path);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr) << c.path;
    } else {
      ASSERT_NE(found, nullptr) << c.path;
      EXPECT_EQ(found->path(), c.expected) << c.path;
    }
  }
}

TEST_F(SceneTest, FailedLookupReportsPathAndStart) {
  // On failure this overload fills in the path as asked and the full path of the node where the
  // search began.
  PathError error;
  EXPECT_EQ(panel->find("content/nope", error), nullptr);
  EXPECT_EQ(error.path, "content/nope");
  EXPECT_EQ(error.from, "canvas/panel");
  EXPECT_NE(error.message().find("content/nope"), std::string::npos);
  EXPECT_NE(error.message().find("canvas/panel"), std::string::npos);
}

TEST_F(SceneTest, DeepSearchTakesTheFirstInChildOrder) {
  Node& early = scene.create("twin", *panel->find("content"));
  scene.create("twin", *panel->find("deep/a"));
  EXPECT_EQ(panel->find("//twin"), &early);
}

// Three alerts stacked on one layer as a screen stacks them, each
// alert/content/ok with a label naming it; the last one is drawn on top.
// Then a panel below them holding a box inside a box.
class StackedAlerts : public ::testing::Test {
 protected:
  StackedAlerts() {
    Node& layer = scene.create("layer");
    for (const char* which : {"first", "second", "third"}) {
      Node& content = scene.create("content", scene.create("alert", layer));
      scene.create("ok", content).addText().text = which;
    }
    Node& outer = scene.create("box", scene.create("boxes"));
    scene.create("box", outer).addText().text = "inner";
    outer.addText().text = "outer";
  }
  Node& alert(std::size_t index) { return *scene.find("layer")->child(index); }
  // Only a null node is handled; a node that is found must carry a text widget, as its text is
  // read unchecked.
  std::string label(const Node* node) { return node != nullptr ? node->text()->text : "none"; }

  Scene scene;
};

struct OnTopCase {
  const char* what;
  std::vector<int> hidden;     // alerts made inactive
  std::vector<int> templates;  // alerts made templates
  bool hideOk = false;         // the third alert's ok itself inactive
  const char* path;
  const char* expected;  // label of the node found
};

TEST_F(StackedAlerts, OnTopTakesTheTopmostShownNodeOfTheNameAndElseTheFirst) {
  // With alert 2 hidden, "//ok" passes over "third" and gives "second". With all three hidden no
  // match is shown, so the search falls back to the first in the tree, the oldest alert's.
  const OnTopCase cases[] = {
      {"all shown: the newest", {}, {}, false, "//ok", "third"},
      {"the newest hidden", {2}, {}, false, "//ok", "second"},
      {"a template is never shown", {}, {2}, false, "//ok", "second"},
      {"its own ok hidden", {}, {}, true, "//ok", "second"},
      {"only the oldest shown", {1, 2}, {}, false, "//ok", "first"},
      {"none shown: first in tree order", {0, 1, 2}, {}, false, "//ok", "first"},
      {"the rest of the path follows the top one", {2}, {}, false, "//alert/content/ok", "second"},
      {"a child draws over its parent", {}, {}, false, "//box", "inner"},
      {"a plain path is the first child", {}, {}, false, "layer/alert/content/ok", "first"},
      {"nothing of the name", {}, {}, false, "//cancel", "none"},
  };
  for (const OnTopCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one scene, so each alert is reset before the row's own changes; otherwise a
    // row would inherit what the one before it hid.
    for (std::size_t i = 0; i < 3; ++i) {
      alert(i).setActive(true);
      alert(i).setTemplate(false);
    }
    for (const int i : c.hidden) alert(static_cast<std::size_t>(i)).setActive(false);
    for (const int i : c.templates) alert(static_cast<std::size_t>(i)).setTemplate(true);
    alert(2).find("content/ok")->setActive(!c.hideOk);
    EXPECT_EQ(label(scene.root().findOnTop(c.path)), c.expected);
    // Controllers' own lookups keep taking the first in tree order.
    if (std::string_view(c.path) == "//ok") {
      EXPECT_EQ(label(scene.find(c.path)), "first");
    }
  }
  PathError error;
  EXPECT_EQ(scene.root().findOnTop("//cancel", error), nullptr);
  EXPECT_EQ(error.path, "//cancel");
}

// The search stays inside the node it starts from: with alert 1 hidden it falls back to that
// alert's own ok, labelled "second", and does not take the third alert's, though that one is
// shown.
TEST_F(StackedAlerts, OnTopBelowAHiddenNodeTakesTheFirst) {
  alert(1).setActive(false);
  EXPECT_EQ(label(alert(1).findOnTop("//ok")), "second") << "nothing below is shown";
  EXPECT_EQ(label(alert(2).findOnTop("//ok")), "third");
}

TEST_F(SceneTest, TemplateCopyIsDeepAndIndependent) {
  panel->setTemplate(true);
  int pressedOriginal = 0;
  panel->find("content/ok")->button()->clicks.add([&] { ++pressedOriginal; });
  Node& copy = scene.instantiate(*panel, scene.root());

  EXPECT_FALSE(copy.isTemplate());
  EXPECT_TRUE(panel->isTemplate());
  ASSERT_NE(copy.find("content/ok"), nullptr);
  EXPECT_NE(copy.find("content/ok"), panel->find("content/ok"));
  EXPECT_NE(copy.find("content/ok")->id(), panel->find("content/ok")->id());
  // Four steps up from target pass b, a and deep and reach the copy, so the parent links lead
  // within the copy and not back into the template.
  EXPECT_EQ(copy.find("//target")->parent()->parent()->parent()->parent(), &copy);

  // Changing the copy leaves the template alone, and the other way round.
  copy.find("content/info")->setText("changed");
  copy.find("content/ok")->button()->clicks.clear();
  EXPECT_EQ(panel->find("content/info")->text()->text, "hello");
  EXPECT_EQ(panel->find("content/ok")->button()->clicks.size(), 1u);
  panel->find("card1")->setPosition({5, 5});
  EXPECT_EQ(copy.find("card1")->position(), (Vec2{0, 0}));

  // A template is never pressable; its copy is.
  EXPECT_FALSE(press(scene, panel->find("content/ok")->id()));
  Node& second = scene.instantiate(*panel, scene.root());
  // The handler was added to the template before copying, so this press runs it and the count
  // becomes 1. The first copy would not do here, as its click list was cleared above.
  EXPECT_TRUE(press(scene, second.find("content/ok")->id()));
  EXPECT_EQ(pressedOriginal, 1);
}

TEST_F(SceneTest, CopyIntoItselfCopiesOnce) {
  const std::size_t before = scene.nodeCount();
  // The copy becomes a child of the very node being copied. If the walk over the children took in
  // the new copy too, the count would grow by more than these 11.
  const std::size_t subtree = 11;  // panel and its ten nodes
  scene.instantiate(*panel, *panel);
  EXPECT_EQ(scene.nodeCount(), before + subtree);
}

TEST_F(SceneTest, DestroyRemovesTheSubtreeAndItsIds) {
  Node* content = panel->find("content");
  const NodeId contentId = content->id();
  const NodeId okId = content->find("ok")->id();
  // The held node lies below the one destroyed, so destroying the parent must release it too; a
  // default NodeId means nothing is held.
  scene.setHeld(okId);
  scene.destroy(contentId);
  EXPECT_FALSE(scene.alive(contentId));
  EXPECT_FALSE(scene.alive(okId));
  EXPECT_EQ(panel->find("content"), nullptr);
  EXPECT_EQ(scene.held(), NodeId{});
  // Ids are not reused, so the old handle stays dead.
  Node& fresh = scene.create("content", *panel);
  EXPECT_NE(fresh.id(), contentId);
  EXPECT_EQ(scene.find(contentId), nullptr);
  // Destroying twice or an unknown id is harmless.
  scene.destroy(contentId);
  scene.destroy(NodeId{9999});
}

TEST_F(SceneTest, ReparentRefusesCycles) {
  Node* deep = panel->find("deep");
  // The new parent lies inside deep itself, so the move would make deep its own ancestor and cut
  // it off from the root.
  EXPECT_FALSE(scene.setParent(*deep, *deep->find("a/b")));
  EXPECT_TRUE(scene.setParent(*deep, scene.root(), 0));
  EXPECT_EQ(scene.root().child(0), deep);
}

TEST_F(SceneTest, ChangesRaiseTheRevisionOnlyWhenSomethingChanged) {
  Node* info = panel->find("content/info");
  const auto before = scene.revision();
  info->setText("hello");  // the same text
  info->setPosition({0, 0});
  EXPECT_EQ(scene.revision(), before);
  info->setText("other");
  EXPECT_GT(scene.revision(), before);
}

TEST_F(SceneTest, PlacementFollowsAnchorPivotAndScale) {
  Node& box = scene.create("box");
  box.setSize({100, 50});
  box.setPosition({10, 20});
  // Anchor and pivot start at the centre, and the rectangle is given by its bottom-left corner: 10
  // - 100/2 = -40 and 20 - 50/2 = -5.
  EXPECT_EQ(box.canvasRect(), (Rect{-40, -5, 100, 50}));

  box.setAnchor({0, 1});  // the canvas's top-left corner
  box.setPivot({0, 1});
  // The anchor is at (-225, 400), so the position puts the pivot at (-215, 420). The pivot is now
  // the box's top-left corner, which leaves the bottom at 420 - 50 = 370.
  EXPECT_EQ(box.canvasRect(), (Rect{-215, 370, 100, 50}));

  Node& inner = scene.create("inner", box);
  inner.setSize({20, 20});
  // Scaling works about the pivot: the box now covers 200 by 100 from (-215, 320), with its centre
  // at (-115, 370). The inner node, 40 by 40 around that centre, starts at (-135, 350).
  box.setScale({2, 2});
  // The inner node sits at the centre of the box and doubles with it.
  EXPECT_EQ(inner.canvasRect(), (Rect{-135, 350, 40, 40}));

  Node& fill = scene.create("fill");
  fill.setStretch(true);
  fill.setSize({0, 0});
  EXPECT_EQ(fill.canvasRect(), (Rect{-225, -400, 450, 800}));
  // A stretched node adds its size to the parent's: 450 - 50 = 400 and 800 - 100 = 700, still
  // centred.
  fill.setSize({-50, -100});
  EXPECT_EQ(fill.canvasRect(), (Rect{-200, -350, 400, 700}));
}

// On a notched 390 x 844 phone: the frame is 450 x 880.38 between the
// notch and the home indicator, the screen 450 x 973.85 reaching under both.
TEST(SceneShape, NodesStretchAlongAxesOrToTheScreen) {
  Scene scene;
  scene.setShape(shapeCanvas(390, 844, SafeInsets{47, 0, 34, 0}));
  const Rect screen = scene.screen();
  EXPECT_NEAR(scene.root().canvasRect().h, 880.38f, 0.01f);
  const auto near = [](const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
           std::abs(a.w - b.w) < 0.01f && std::abs(a.h - b.h) < 0.01f;
  };
  const float frameTop = 880.38f * 0.5f;

  Node& panel = scene.create("panel");
  panel.setStretch(true);
  panel.setSize({0, 0});
  Node& bg = scene.create("bg", panel);
  bg.setStretch(Stretch::screen);
  bg.setSize({0, 0});
  EXPECT_TRUE(near(bg.canvasRect(), screen));
  // Pinned to the top edge, taking the frame's width.
  Node& bar = scene.create("topBar", panel);
  bar.setStretch(Stretch::width);
  bar.setSize({-50, 80});
  bar.setAnchor({0.5f, 1});
  bar.setPivot({0.5f, 1});
  EXPECT_TRUE(near(bar.canvasRect(), Rect{-200, frameTop - 80, 400, 80}));
  // The middle's height less 100 at the top and 200 at the bottom.
  Node& middle = scene.create("middle", panel);
  middle.setStretch(Stretch::height);
  middle.setSize({300, -300});
  middle.setPosition({0, 50});
  EXPECT_TRUE(near(middle.canvasRect(), Rect{-150, -frameTop + 200, 300, 880.38f - 300}));

  // A screen-scaled panel slid to y 805 of the design canvas lies just past
  // the top of this taller screen, its background with it.
  panel.setScreenScaled(true);
  panel.setPosition({0, 805});
  EXPECT_GT(bg.canvasRect().y, screen.y + screen.h);
  EXPECT_NEAR(bg.canvasRect().h, screen.h, 0.01f);
  panel.setPosition({0, 0});

  // Under a box that is moved and scaled in, the backdrop still covers the
  // screen, moving with the box.
  Node& box = scene.create("fateGear", panel);
  box.setPosition({0, -38});
  box.setScale({0.5f, 0.5f});
  Node& shade = scene.create("shade", box);
  shade.setStretch(Stretch::screen);
  shade.setSize({0, 0});
  shade.setPosition({0, 76});  // 38 canvas units at half scale: back on the screen's centre
  EXPECT_TRUE(near(shade.canvasRect(), screen));
}

TEST_F(SceneTest, MissingWidgetIsRefusedNotFatal) {
  Node* count = panel->find("card1/count");
  // The setters return false and do not add the widget that is lacking, as the null text below
  // confirms.
  EXPECT_FALSE(count->setText("3"));
  EXPECT_FALSE(count->setBarValue(1));
  EXPECT_EQ(count->text(), nullptr);
}

}  // namespace
}  // namespace castaway::engine
