/*
 * Builds the main scene inside its constructor: the panel names are read from the root's props,
 * the usable ones become bound panels, the alert stack goes over them, and the screen manager
 * takes the panels and starts. Problems on the way are collected in errors_ instead of ending the
 * work, so an unusable panel is left out and the rest go on. The order matters: the alert stack
 * must exist before the manager receives its address, and startIfActive() comes after the manager
 * has settled which panels are active.
 */
#include "screens/run/main_scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

// The temporary LayoutLoad lives until the delegated constructor returns, which is enough: that
// one keeps copies of the file name and errors and the root's id, not the load itself.
MainScene::MainScene(engine::Scene& scene, const engine::LayoutLoader& loader, engine::Node& parent,
                     const PanelRegistry& registry)
    : MainScene(scene, loader, loader.load(kLayout, parent), registry) {}

MainScene::MainScene(engine::Scene& scene, const engine::LayoutLoader& loader,
                     const engine::LayoutLoad& layout, const PanelRegistry& registry)
    : scene_(scene), file_(layout.file) {
  errors_ = layout.errors;
  for (const std::string& problem : registry.problems()) fail(file_, std::string(kLayout), problem);
  std::vector<std::unique_ptr<I_UIPanel>> panelAry;
  // Noted before the owning pointers move into the screen manager, so that start-up can still
  // reach the panels afterwards.
  std::vector<UIPanel*> controllers;
  if (layout.root != nullptr) {
    root_ = layout.root->id();
    std::vector<std::string> seen;
    for (const std::string& name : panelOrder(*layout.root)) {
      // A repeated name is reported and skipped: with a, b, a the third entry is an error and
      // panel a is built once, in its first place.
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
        fail(file_, layout.root->name(), "'panelAry' lists \"" + name + "\" twice");
        continue;
      }
      seen.push_back(name);
      const PanelKind* kind = registry.find(name);
      if (kind == nullptr) {
        fail(file_, layout.root->name(),
             "'panelAry' lists \"" + name + "\", which no screen controller registers");
        continue;
      }
      std::unique_ptr<UIPanel> panel = makePanel(*kind, loader, *layout.root);
      if (panel == nullptr) continue;
      controllers.push_back(panel.get());
      panelAry.push_back(std::move(panel));
    }
  }
  // The boxes over every panel (over the scene's root when the main layout
  // is missing, so that messages still show).
  alerts_ = std::make_unique<AlertStack>(scene, loader,
                                         layout.root != nullptr ? *layout.root : scene.root());
  errors_.insert(errors_.end(), alerts_->errors().begin(), alerts_->errors().end());
  UIMgr::create().start(std::move(panelAry), alerts_.get());
  // Panels that start-up left active (the title; those slid off-screen) set up now.
  for (UIPanel* panel : controllers) panel->startIfActive();
}

MainScene::~MainScene() {
  // The destructor body runs before the members are destroyed, so objects_ and then alerts_ go
  // after the manager is down.
  UIMgr::destroy();
}

// Returns null, with the error recorded, when the kind has no layout or its layout has no root;
// the caller then skips the panel. A wrongly named root is recorded too, but the panel is still
// built.
std::unique_ptr<UIPanel> MainScene::makePanel(const PanelKind& kind,
                                              const engine::LayoutLoader& loader,
                                              engine::Node& parent) {
  const std::string file = "layouts/" + kind.layout + ".json";
  if (kind.layout.empty()) {
    fail(file_, kind.name, "the panel is registered without a layout (" + kind.registeredAt + ")");
    return nullptr;
  }
  const engine::LayoutLoad layout = loader.load(kind.layout, parent);
  errors_.insert(errors_.end(), layout.errors.begin(), layout.errors.end());
  if (layout.root == nullptr) {
    fail(file, kind.name, "the layout of panel \"" + kind.name + "\" cannot be loaded");
    return nullptr;
  }
  if (layout.root->name() != kind.name) {
    fail(file, layout.root->name(),
         "the root of panel \"" + kind.name + "\" must be named \"" + kind.name + "\"");
  }
  std::unique_ptr<UIPanel> panel = kind.make(scene_, layout.root->id());
  engine::LayoutBinder binder(*layout.root, file);
  panel->bind(binder);
  binder.connect();
  // Read after both bind() and connect(), so that errors from either step are included.
  errors_.insert(errors_.end(), binder.errors().begin(), binder.errors().end());
  const std::vector<engine::LayoutIssue> motion = panel->bindMotion(file);
  errors_.insert(errors_.end(), motion.begin(), motion.end());
  return panel;
}

std::vector<std::string> MainScene::panelOrder(const engine::Node& root) {
  std::vector<std::string> order;
  const nlohmann::json& props = root.props();
  const nlohmann::json* list =
      props.is_object() && props.contains("panelAry") ? &props["panelAry"] : nullptr;
  // One bad entry voids the whole list: with "a", 3 the name a is collected, the loop stops at 3,
  // and an empty order is returned, not a partial one.
  bool good = list != nullptr && list->is_array() && !list->empty();
  for (std::size_t i = 0; good && i < list->size(); ++i) {
    good = (*list)[i].is_string();
    if (good) order.push_back((*list)[i].get<std::string>());
  }
  if (good) return order;
  fail(file_, root.name(),
       "'panelAry' must be a list of panel names, the first one shown at start");
  return {};
}

void MainScene::fail(std::string file, std::string path, std::string message) {
  errors_.push_back({std::move(file), std::move(path), std::move(message)});
  // Reads the stored entry back, because the arguments have been moved from.
  log::error("layout: ", errors_.back().text());
}

void MainScene::adopt(std::unique_ptr<SceneObject> object,
                      std::span<const engine::LayoutIssue> errors) {
  // Errors are kept even when the object is null.
  errors_.insert(errors_.end(), errors.begin(), errors.end());
  if (object != nullptr) objects_.push_back(std::move(object));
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
