// The screen registry and the main scene built from it: which panels exist
// and in which order is for the main layout alone to say, and every gap is
// a start-up error that names its file.

#include "screens/run/panel_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/run/main_scene.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

// A panel that only shows and hides, as its layout says.
class PlainPanel : public UIPanel {
 public:
  using UIPanel::UIPanel;
};

// Every kind made here gets the same factory, so a case varies just the name, the layout and the
// place of registration. The default place is the one the duplicate message in the last table
// expects as the first.
PanelKind kindOf(std::string name, std::string layout, std::string at = "plain_panel.cpp") {
  // The return type is spelled out so that the PlainPanel pointer turns into the base pointer
  // inside the lambda; otherwise the lambda would return a unique_ptr<PlainPanel>.
  return PanelKind{std::move(name), std::move(layout),
                   [](engine::Scene& scene, engine::NodeId root) -> std::unique_ptr<UIPanel> {
                     return std::make_unique<PlainPanel>(scene, root);
                   },
                   std::move(at)};
}

TEST(PanelRegistry, FindsWhatWasRegisteredByName) {
  PanelRegistry registry;
  // Name and layout differ here, so the lookup below shows that the name is the key and the layout
  // is kept as a value of its own.
  EXPECT_TRUE(registry.add(kindOf("alpha", "alphaLayout")));
  EXPECT_TRUE(registry.add(kindOf("beta", "beta")));
  ASSERT_NE(registry.find("alpha"), nullptr);
  EXPECT_EQ(registry.find("alpha")->layout, "alphaLayout");
  EXPECT_EQ(registry.find("Alpha"), nullptr) << "names match exactly";
  EXPECT_EQ(registry.find("gamma"), nullptr);
  // The two lookups that found nothing are not recorded as problems.
  EXPECT_TRUE(registry.problems().empty());
}

TEST(PanelRegistry, RefusesATakenNameAnEmptyNameAndAMissingController) {
  struct Case {
    const char* what;
    PanelKind kind;
    // The whole message, compared for equality and not as a part of a longer text.
    const char* problem;
  };
  // The name and the layout are good, so the cleared factory is the one reason left to refuse it.
  PanelKind noController = kindOf("delta", "delta", "delta_panel.cpp");
  noController.make = nullptr;
  const Case cases[] = {
      {"a second alpha", kindOf("alpha", "other", "second_panel.cpp"),
       "panel \"alpha\" is registered twice: first_panel.cpp and second_panel.cpp; the second is "
       "refused"},
      {"no name", kindOf("", "nameless", "nameless_panel.cpp"),
       "a panel without a name is registered (nameless_panel.cpp); it is refused"},
      {"no controller", noController,
       "panel \"delta\" is registered without a controller (delta_panel.cpp); it is refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A registry per case keeps the counts below free of what an earlier case left behind.
    PanelRegistry registry;
    ASSERT_TRUE(registry.add(kindOf("alpha", "alpha", "first_panel.cpp")));
    EXPECT_FALSE(registry.add(c.kind));
    // This must stop the test on a mismatch, since the next line reads the first entry.
    ASSERT_EQ(registry.problems().size(), 1u);
    EXPECT_EQ(registry.problems()[0], c.problem);
    ASSERT_EQ(registry.kinds().size(), 1u) << "the first stays, alone";
    // The refused second alpha carries the layout "other", so finding "alpha" shows that it did
    // not overwrite the first.
    EXPECT_EQ(registry.find("alpha")->layout, "alpha");
  }
}

// The test adds nothing itself: it reads the shared registry as the linked screen files filled it,
// and a file the linker dropped would show up as a null kind.
TEST(PanelRegistry, TheGamesControllersRegisterThemselves) {
  // The run screens of this library; their files are linked whole.
  for (const char* name : {"gamePanel", "gameOverPanel", "openningPanel", "WinPanel"}) {
    const PanelKind* kind = PanelRegistry::shared().find(name);
    ASSERT_NE(kind, nullptr) << name;
    EXPECT_EQ(kind->layout, name);
    // Just a part of the path is looked for, so whatever the build puts before it does not matter.
    EXPECT_NE(kind->registeredAt.find("screens/run/"), std::string::npos) << kind->registeredAt;
  }
  EXPECT_TRUE(PanelRegistry::shared().problems().empty());
}

// A main scene on layouts of the test's own, with a registry of its own.
class MainSceneFromRegistry : public ::testing::Test {
 public:
  // The loader reads from the temporary directory, so dir has to be declared before loader:
  // members are constructed in the order of declaration.
  MainSceneFromRegistry() : loader(dir.path().string()) {
    for (const char* name : {"alpha", "beta", "gamma"}) {
      // One string serves as the panel's name, its layout file and the root node's name. The gap
      // cases below break one of these links at a time.
      registry.add(kindOf(name, name));
      writePanel(name, name);
    }
    // The main scene's alert boxes, as shipped.
    std::filesystem::copy_file(paths::assetsDir() + "/layouts/alerts.json",
                               dir.file("alerts.json"));
  }

  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a loader opens it. An existing file of that name is replaced.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name + ".json")) << text;
  }
  // File and root name are separate so that a case can make them disagree, as beta.json with the
  // root "betaPanel" does.
  void writePanel(const std::string& file, const std::string& rootName) {
    write(file, R"({"name": ")" + rootName + R"(", "props": {"movements": {
      "open": [{"show": ""}], "close": [{"hide": ""}]}}})");
  }
  // The argument goes in as raw JSON, which lets a case pass something that is not a list.
  void writeMain(const std::string& panelAry) {
    write("main", R"({"name": "main", "props": {"panelAry": )" + panelAry + "}}");
  }
  // The new main scene is built before the assignment destroys the old one, so a test that starts
  // twice must reset main and clear the scene first.
  MainScene& start() {
    main = std::make_unique<MainScene>(scene, loader, scene.root(), registry);
    return *main;
  }
  // Reads the panels the manager holds, while treeOrder() reads the nodes under "main", which also
  // include the alerts. Both need a started main scene.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (I_UIPanel* panel : UIMgr::instance()->panelAry) names.push_back(panel->content()->name());
    return names;
  }
  std::vector<std::string> treeOrder() const {
    std::vector<std::string> names;
    for (const engine::Node* child : scene.find("main")->children()) names.push_back(child->name());
    return names;
  }

  // Members are destroyed in reverse order, so main goes first, while the registry, loader and
  // scene it was given still exist. Keep it last.
  testing::FreshGame fresh;
  testing::LogCapture log;
  testing::TempDir dir;
  engine::Scene scene;
  engine::LayoutLoader loader;
  PanelRegistry registry;
  std::unique_ptr<MainScene> main;
};

TEST_F(MainSceneFromRegistry, ThePanelsAndTheirOrderComeFromTheMainLayout) {
  // The full list, the same names in another order, and one name alone: with {"beta"}, alpha and
  // gamma are registered yet must not be built.
  const std::vector<std::vector<std::string>> lists = {
      {"alpha", "beta", "gamma"}, {"gamma", "alpha", "beta"}, {"beta"}};
  for (const auto& list : lists) {
    std::string json = "[";
    // A length above 1 means a name already follows the bracket. For gamma and alpha the text
    // grows from [ to ["gamma" and then to ["gamma", "alpha".
    for (const std::string& name : list) json += (json.size() > 1 ? ", \"" : "\"") + name + "\"";
    writeMain(json + "]");
    // The panels refer to the scene, so they go before its nodes are cleared.
    main.reset();
    scene.clear();
    ASSERT_TRUE(start().ok()) << main->report();
    EXPECT_EQ(order(), list);
    std::vector<std::string> drawn = list;
    drawn.push_back("alerts");
    EXPECT_EQ(treeOrder(), drawn) << "drawn in the same order, later over earlier, alerts on top";
    EXPECT_EQ(UIMgr::instance()->curPanel, UIMgr::instance()->panel(list.front()))
        << "the first one listed is shown at start";
    EXPECT_TRUE(scene.find("main/" + list.front())->active());
    for (std::size_t i = 1; i < list.size(); ++i) {
      EXPECT_FALSE(scene.find("main/" + list[i])->active()) << list[i] << " closed at start";
    }
  }
}

TEST_F(MainSceneFromRegistry, EveryGapIsAStartUpErrorNamingItsFile) {
  struct Case {
    const char* what;
    std::string panelAry;
    // Runs after the default registry and files are set up, so it can spoil one of them; null
    // where the list alone makes the gap.
    std::function<void(MainSceneFromRegistry&)> prepare;
    std::string error;
    // The root names of the panels that are built in spite of the error, which is why "betaPanel"
    // can stand here.
    std::vector<std::string> built;
  };
  const Case cases[] = {
      {"a name no controller registers",
       R"(["alpha", "omega", "beta"])",
       nullptr,
       "layouts/main.json: main: 'panelAry' lists \"omega\", which no screen controller "
       "registers",
       {"alpha", "beta"}},
      {"a name listed twice",
       R"(["alpha", "beta", "alpha"])",
       nullptr,
       "layouts/main.json: main: 'panelAry' lists \"alpha\" twice",
       {"alpha", "beta"}},
      {"a registered panel without its layout file",
       R"(["alpha", "beta"])",
       [](MainSceneFromRegistry& t) { std::filesystem::remove(t.dir.file("beta.json")); },
       "layouts/beta.json: beta: the layout of panel \"beta\" cannot be loaded",
       {"alpha"}},
      {"a registered panel without a layout",
       R"(["alpha", "zeta"])",
       [](MainSceneFromRegistry& t) { t.registry.add(kindOf("zeta", "", "zeta_panel.cpp")); },
       "layouts/main.json: zeta: the panel is registered without a layout (zeta_panel.cpp)",
       {"alpha"}},
      {"a layout whose root has another name",
       R"(["alpha", "beta"])",
       [](MainSceneFromRegistry& t) { t.writePanel("beta", "betaPanel"); },
       "layouts/beta.json: betaPanel: the root of panel \"beta\" must be named \"beta\"",
       {"alpha", "betaPanel"}},
      {"a layout without the movements its controller plays",
       R"(["alpha"])",
       [](MainSceneFromRegistry& t) { t.write("alpha", R"({"name": "alpha"})"); },
       "layouts/alpha.json: alpha: needs a movement \"open\", which the layout lacks",
       {"alpha"}},
      {"no panel list",
       R"("alpha")",
       nullptr,
       "layouts/main.json: main: 'panelAry' must be a list of panel names, the first one shown "
       "at start",
       {}},
      {"a registration the registry refused",
       R"(["alpha"])",
       [](MainSceneFromRegistry& t) { t.registry.add(kindOf("alpha", "alpha", "again.cpp")); },
       "layouts/main.json: main: panel \"alpha\" is registered twice: plain_panel.cpp and "
       "again.cpp; the second is refused",
       {"alpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainSceneFromRegistry& t = *this;
    main.reset();
    scene.clear();
    // Cases add kinds and provoke refusals, and a refusal left in the registry would be reported
    // at the later starts too.
    registry = PanelRegistry{};
    for (const char* name : {"alpha", "beta", "gamma"}) {
      registry.add(kindOf(name, name));
      // Writing all three again also restores a beta.json or alpha.json that an earlier case
      // removed or changed.
      writePanel(name, name);
    }
    writeMain(c.panelAry);
    // Calling an empty std::function would throw.
    if (c.prepare) c.prepare(t);
    // Leaves the log holding what this start writes, so that the count of one below is exact.
    log.clear();
    const MainScene& built = start();
    EXPECT_FALSE(built.ok());
    EXPECT_NE(built.report().find(c.error), std::string::npos) << built.report();
    EXPECT_EQ(log.countHolding(c.error), 1) << "logged as well";
    EXPECT_EQ(order(), c.built) << "the scene starts with what it has";
  }
}

}  // namespace
}  // namespace castaway
