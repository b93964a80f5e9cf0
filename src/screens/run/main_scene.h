#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// The main scene: the "main" layout with its six panels, each bound to its
// controller, handed in order to the screen manager, which then starts.
//
// The main layout names the panel order in its props ("panelAry": the names
// of its panel children, title first, game second); without it the six
// panels go in their usual order. Anything missing (a layout, a node a
// controller needs, a panel without a controller) is logged and kept in
// errors(), naming the layout file and the path; the scene still starts
// with what it has, and the script runner treats such errors as a failed
// start-up.
class MainScene {
 public:
  static constexpr std::string_view kLayout = "main";

  // Loads the main layout under `parent` and starts the screen manager.
  MainScene(engine::Scene& scene, const engine::LayoutLoader& loader, engine::Node& parent);
  // The same on a layout already loaded (the engine's scene change).
  MainScene(engine::Scene& scene, const engine::LayoutLoad& layout);
  // The screen manager goes with its scene.
  ~MainScene();
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  engine::Node* root() const { return scene_.find(root_); }
  bool ok() const { return errors_.empty(); }
  const std::vector<engine::LayoutIssue>& errors() const { return errors_; }
  // All errors, one per line.
  std::string report() const;

 private:
  std::vector<std::string> panelOrder(const engine::Node& root);

  engine::Scene& scene_;
  engine::NodeId root_;
  std::string file_;
  std::vector<engine::LayoutIssue> errors_;
};

// The controller for a panel name; null for a name that is not a panel.
std::unique_ptr<UIPanel> makePanel(std::string_view name, engine::Scene& scene,
                                   engine::NodeId root);

}  // namespace castaway
