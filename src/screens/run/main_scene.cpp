#include "screens/run/main_scene.h"

#include "platform/core/log.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_game_over.h"
#include "screens/run/ui_mgr.h"
#include "screens/run/ui_openning.h"
#include "screens/run/ui_rank_panel.h"
#include "screens/run/ui_title_panel.h"
#include "screens/run/ui_win_panel.h"

namespace castaway {

std::unique_ptr<UIPanel> makePanel(std::string_view name, engine::Scene& scene,
                                   engine::NodeId root) {
  if (name == panels::kTitle) return std::make_unique<UITitlePanel>(scene, root);
  if (name == panels::kGame) return std::make_unique<UIGameMain>(scene, root);
  if (name == panels::kGameOver) return std::make_unique<UIGameOver>(scene, root);
  if (name == panels::kOpening) return std::make_unique<UIOpenning>(scene, root);
  if (name == panels::kRecords) return std::make_unique<UIRankPanel>(scene, root);
  if (name == panels::kEnding) return std::make_unique<UIWinPanel>(scene, root);
  return nullptr;
}

MainScene::MainScene(engine::Scene& scene, const engine::LayoutLoader& loader, engine::Node& parent)
    : MainScene(scene, loader.load(kLayout, parent)) {}

MainScene::MainScene(engine::Scene& scene, const engine::LayoutLoad& layout)
    : scene_(scene), file_(layout.file) {
  errors_ = layout.errors;
  std::vector<std::unique_ptr<I_UIPanel>> panelAry;
  std::vector<UIPanel*> controllers;
  if (layout.root != nullptr) {
    root_ = layout.root->id();
    for (const std::string& name : panelOrder(*layout.root)) {
      const std::string file = "layouts/" + name + ".json";
      engine::Node* panelRoot = nullptr;
      for (engine::Node* child : layout.root->children()) {
        if (child->name() == name) {
          panelRoot = child;
          break;
        }
      }
      if (panelRoot == nullptr) {
        errors_.push_back({layout.file, layout.root->name(), "has no panel \"" + name + "\""});
        log::error("layout: ", errors_.back().text());
        continue;
      }
      std::unique_ptr<UIPanel> panel = makePanel(name, scene, panelRoot->id());
      if (panel == nullptr) {
        errors_.push_back({file, name, "no screen controller drives a panel of that name"});
        log::error("layout: ", errors_.back().text());
        continue;
      }
      engine::LayoutBinder binder(*panelRoot, file);
      panel->bind(binder);
      binder.connect();
      errors_.insert(errors_.end(), binder.errors().begin(), binder.errors().end());
      controllers.push_back(panel.get());
      panelAry.push_back(std::move(panel));
    }
  }
  UIMgr::create().start(std::move(panelAry));
  // Panels that start-up left active (the title; those slid off-screen) set up now.
  for (UIPanel* panel : controllers) panel->startIfActive();
}

MainScene::~MainScene() {
  UIMgr::destroy();
}

std::vector<std::string> MainScene::panelOrder(const engine::Node& root) {
  std::vector<std::string> order;
  const nlohmann::json& props = root.props();
  if (props.is_object() && props.contains("panelAry")) {
    const nlohmann::json& list = props["panelAry"];
    bool good = list.is_array() && !list.empty();
    for (std::size_t i = 0; good && i < list.size(); ++i) {
      good = list[i].is_string();
      if (good) order.push_back(list[i].get<std::string>());
    }
    if (good) return order;
    order.clear();
    errors_.push_back(
        {file_, root.name(), "'panelAry' must be a list of panel names; using the usual six"});
    log::error("layout: ", errors_.back().text());
  }
  for (const std::string_view name : panels::kAll) order.emplace_back(name);
  return order;
}

std::string MainScene::report() const {
  std::string out;
  for (const engine::LayoutIssue& issue : errors_) {
    if (!out.empty()) out += '\n';
    out += issue.text();
  }
  return out;
}

}  // namespace castaway
