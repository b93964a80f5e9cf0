// The title and records screens as the rest of the game reaches them: they
// register themselves, and the screen manager finds the title by its name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "screens/meta/ui_title_panel.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// Nothing is set up here: the registry must already be filled when the test begins.
TEST(MetaPanels, RegisterThemselvesFromTheirOwnFiles) {
  for (const char* name : {"titlePanel", "rankPanel"}) {
    const PanelKind* kind = PanelRegistry::shared().find(name);
    ASSERT_NE(kind, nullptr) << name;
    EXPECT_EQ(kind->layout, name);
    // Looks for a part of the path, since what stands before it depends on where the build is run.
    EXPECT_NE(kind->registeredAt.find("screens/meta/"), std::string::npos) << kind->registeredAt;
  }
  EXPECT_TRUE(PanelRegistry::shared().problems().empty());
}

// A panel of no particular kind.
class BarePanel final : public UIPanel {
 public:
  using UIPanel::UIPanel;
  // Does nothing, as the class only lends a node's name to a panel that is no title.
  void open() override {}
  void close() override {}
};

TEST(MetaPanels, TheTitleIsFoundByItsNameWhereverItStandsAndOnlyIfItIsTheTitle) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Scene scene;
  const auto titleRoot = scene.create("titlePanel").id();
  const auto gameRoot = scene.create("gamePanel").id();
  {
    std::vector<std::unique_ptr<I_UIPanel>> panels;
    // The other panel comes first in both lists, so taking the first entry would not pass.
    panels.push_back(std::make_unique<BarePanel>(scene, gameRoot));
    panels.push_back(std::make_unique<BarePanel>(scene, titleRoot));
    UIMgr& mgr = UIMgr::create();
    mgr.start(std::move(panels));
    EXPECT_EQ(mgr.titlePanel(), nullptr) << "named so, but not a title";
  }
  std::vector<std::unique_ptr<I_UIPanel>> panels;
  panels.push_back(std::make_unique<BarePanel>(scene, gameRoot));
  auto title = std::make_unique<UITitlePanel>(scene, titleRoot);
  // Kept for the comparison, because ownership moves to the manager on the next line.
  UITitlePanel* expected = title.get();
  panels.push_back(std::move(title));
  UIMgr& mgr = UIMgr::create();
  mgr.start(std::move(panels));
  EXPECT_EQ(mgr.titlePanel(), expected) << "second in the list, found by name";
  // The manager must read the name at each call; a title remembered from start() would still be
  // returned here.
  scene.find("titlePanel")->setName("oldTitle");
  EXPECT_EQ(mgr.titlePanel(), nullptr);
}

}  // namespace
}  // namespace castaway
