// Handles a controller binds from its layout: they reach their node while it
// lives, and a missing or vanished node leaves them on a hidden stand-in,
// never on another node and never on freed memory.

#include "platform/engine/bound_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/layout_binder.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "support/log_capture.h"

namespace castaway::engine {
namespace {

constexpr std::string_view kPanel = R"({"name": "panel", "children": [
  {"name": "moneyTxt", "type": "text", "text": ""},
  {"name": "hpBar", "type": "bar"}]})";

class BoundNodeTest : public ::testing::Test {
 protected:
  BoundNodeTest() : layout(loader.loadText(kPanel, "layouts/panel.json", scene.root())) {}

  testing::LogCapture log;
  Scene scene;
  LayoutLoader loader;
  LayoutLoad layout;
};

TEST_F(BoundNodeTest, ABoundNodeIsTheLayoutsNode) {
  LayoutBinder binder(layout);
  BoundNode money;
  binder.bind(money, "moneyTxt", Need::text);
  ASSERT_TRUE(binder.ok()) << binder.report();
  EXPECT_TRUE(money.bound());
  money->setText("12");
  EXPECT_EQ(scene.find("panel/moneyTxt")->text()->text, "12");
  EXPECT_EQ(&*money, scene.find("panel/moneyTxt"));
  const NodeId asId = money;
  EXPECT_EQ(asId, scene.find("panel/moneyTxt")->id());
}

TEST_F(BoundNodeTest, AMissingNodeIsAnErrorAndItsHandleStandsOnAHiddenStandIn) {
  LayoutBinder binder(layout);
  const BoundNode missing = binder.bound("mindBar", Need::bar);
  ASSERT_EQ(binder.errors().size(), 1u);
  EXPECT_EQ(binder.errors()[0].text(),
            "layouts/panel.json: panel: needs a value bar at \"mindBar\", which the layout lacks");
  EXPECT_FALSE(missing.bound());
  EXPECT_EQ(missing.id(), NodeId{});
  // Whatever the controller does with it, nothing of the scene changes and
  // nothing shows.
  const std::uint64_t before = scene.revision();
  missing->setActive(true);
  missing->setBarValue(40.0f);
  missing->setText("lost");
  missing->button()->clicks.add([] {});
  EXPECT_FALSE(missing->activeInHierarchy());
  EXPECT_EQ(scene.revision(), before);
  EXPECT_EQ(&*missing, &standInNode());
  // Its id is no id of an ordinary scene's node.
  EXPECT_EQ(scene.find(standInNode().id()), nullptr);
}

TEST_F(BoundNodeTest, ANodeDestroyedOrItsSceneGoneLeavesTheHandleOnTheStandIn) {
  BoundNode bar(scene, scene.find("panel/hpBar")->id());
  ASSERT_TRUE(bar.bound());
  scene.destroy(bar);
  EXPECT_FALSE(bar.bound());
  EXPECT_EQ(&*bar, &standInNode());

  auto other = std::make_unique<Scene>();
  const BoundNode inOther(*other, other->create("label").id());
  ASSERT_TRUE(inOther.bound());
  other.reset();
  EXPECT_FALSE(inOther.bound()) << "the scene went with its nodes";
  inOther->setText("after its scene");
}

}  // namespace
}  // namespace castaway::engine
