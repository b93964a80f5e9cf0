#include "screens/meta/achievement_screens.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine/layout_binder.h"

namespace castaway {

void AchievementScreens::addTo(MainScene& main, engine::Scene& scene) {
  engine::Node* root = main.root();
  if (root == nullptr) return;  // the main layout itself failed, and says so
  auto screens = std::make_unique<AchievementScreens>(scene);
  const std::vector<engine::LayoutIssue> errors = screens->build(*root);
  main.adopt(std::move(screens), errors);
}

AchievementScreens::AchievementScreens(engine::Scene& scene) : scene_(scene) {}

std::vector<engine::LayoutIssue> AchievementScreens::build(engine::Node& root) {
  std::vector<engine::LayoutIssue> errors;
  const std::string file = "layouts/" + std::string(UIAchievement::kLayout) + ".json";
  engine::Node* node = root.find(UIAchievement::kLayout);
  if (node == nullptr) {
    errors.push_back({"layouts/main.json", root.name(),
                      "includes no \"" + std::string(UIAchievement::kLayout) +
                          "\": the achievement list and toast are missing"});
    log::error("layout: ", errors.back().text());
  } else {
    ui_ = std::make_unique<UIAchievement>(scene_, node->id());
    engine::LayoutBinder binder(*node, file);
    ui_->bind(binder);
    binder.connect();
    errors.insert(errors.end(), binder.errors().begin(), binder.errors().end());
    ui_->start();
  }
  findBadges(root);
  for (const auto& badge : badges_) badge->start();
  return errors;
}

void AchievementScreens::findBadges(const engine::Node& node) {
  if (node.isTemplate()) return;  // copies of a template are not made here
  if (node.name() == AchievementTip::kNodeName) {
    badges_.push_back(std::make_unique<AchievementTip>(scene_, node.id()));
  }
  for (const engine::Node* child : node.children()) findBadges(*child);
}

}  // namespace castaway
