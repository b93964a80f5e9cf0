/*
 * Builds the list window and the badges on the main scene's node tree and hands them over as one
 * object. addTo makes the object, lets build load, bind and start everything, and passes it to the
 * main scene together with the errors collected on the way. A layout that fails to load costs only
 * the window, since the badges sit on nodes found by walking the whole tree.
 */
#include "screens/meta/achievement_screens.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine/layout_binder.h"

namespace castaway {

void AchievementScreens::addTo(MainScene& main, engine::Scene& scene,
                               const engine::LayoutLoader& loader) {
  engine::Node* root = main.root();
  if (root == nullptr) return;  // the main layout itself failed, and says so
  auto screens = std::make_unique<AchievementScreens>(scene);
  const std::vector<engine::LayoutIssue> errors = screens->build(*root, loader);
  // Adopted even when there are errors, so whatever could be built still works.
  main.adopt(std::move(screens), errors);
}

AchievementScreens::AchievementScreens(engine::Scene& scene) : scene_(scene) {}

std::vector<engine::LayoutIssue> AchievementScreens::build(engine::Node& root,
                                                           const engine::LayoutLoader& loader) {
  // After the panels, so the list and the toast are drawn over each of them.
  const engine::LayoutLoad layout = loader.load(UIAchievement::kLayout, root);
  std::vector<engine::LayoutIssue> errors = layout.errors;
  const std::string file = "layouts/" + std::string(UIAchievement::kLayout) + ".json";
  if (layout.root == nullptr) {
    errors.push_back({file, std::string(UIAchievement::kLayout),
                      "cannot be loaded: the achievement list and toast are missing"});
    log::error("layout: ", errors.back().text());
  } else {
    ui_ = std::make_unique<UIAchievement>(scene_, layout.root->id());
    engine::LayoutBinder binder(*layout.root, file);
    ui_->bind(binder);
    // Connecting follows bind, which registers the handlers, and the errors are read only after
    // both.
    binder.connect();
    errors.insert(errors.end(), binder.errors().begin(), binder.errors().end());
    ui_->start();
  }
  findBadges(root);
  for (const auto& badge : badges_) badge->start();
  return errors;
}

// Walks depth first and goes on below a matching node, so badges_ is in tree order.
void AchievementScreens::findBadges(const engine::Node& node) {
  if (node.isTemplate()) return;  // copies of a template are not made here
  if (node.name() == AchievementTip::kNodeName) {
    badges_.push_back(std::make_unique<AchievementTip>(scene_, node.id()));
  }
  for (const engine::Node* child : node.children()) findBadges(*child);
}

}  // namespace castaway
