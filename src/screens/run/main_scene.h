#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/run/alert_stack.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// An object of the main scene that is not a panel (the achievement screens),
// made by the layers above once the panels stand; the scene keeps it.
class SceneObject {
 public:
  virtual ~SceneObject() = default;
};

// The main scene: the "main" layout, whose props list its panels by name
// ("panelAry", title first), each built from the layout file its registered
// kind names, bound to its controller, and handed in that order to the
// screen manager, which then starts. Over the panels lies the scene's one
// alert stack (alert_stack.h), which every screen's messages and questions
// go to; the screen manager tells it which screen is current.
//
// Anything missing is a start-up error, logged and kept in errors() with the
// file it concerns: a name in panelAry that no controller registers or that
// comes twice (layouts/main.json), a panel whose layout file cannot be
// loaded or whose root has another name, a node or a movement a controller
// needs, a registration the registry refused. The scene still starts with
// what it has, and the script runner treats such errors as a failed start-up.
class MainScene {
 public:
  static constexpr std::string_view kLayout = "main";

  // Loads the main layout under `parent` and starts the screen manager.
  MainScene(engine::Scene& scene, const engine::LayoutLoader& loader, engine::Node& parent,
            const PanelRegistry& registry = PanelRegistry::shared());
  // The same on a main layout already loaded (the engine's scene change);
  // `loader` loads the panels' layouts.
  MainScene(engine::Scene& scene, const engine::LayoutLoader& loader,
            const engine::LayoutLoad& layout,
            const PanelRegistry& registry = PanelRegistry::shared());
  // The screen manager goes with its scene.
  ~MainScene();
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  engine::Node* root() const { return scene_.find(root_); }
  bool ok() const { return errors_.empty(); }
  const std::vector<engine::LayoutIssue>& errors() const { return errors_; }
  // All errors, one per line.
  std::string report() const;
  // The modal boxes of every screen (also reached as UIMgr's alerts()).
  AlertStack& alerts() const { return *alerts_; }
  // Keeps `object` as long as the scene, and its start-up errors with the scene's.
  void adopt(std::unique_ptr<SceneObject> object, std::span<const engine::LayoutIssue> errors);

 private:
  std::vector<std::string> panelOrder(const engine::Node& root);
  std::unique_ptr<UIPanel> makePanel(const PanelKind& kind, const engine::LayoutLoader& loader,
                                     engine::Node& parent);
  void fail(std::string file, std::string path, std::string message);

  engine::Scene& scene_;
  engine::NodeId root_;
  std::string file_;
  std::vector<engine::LayoutIssue> errors_;
  // Made before the screen manager and gone after it, so that no panel
  // outlives the stack it raises boxes on.
  std::unique_ptr<AlertStack> alerts_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace castaway
