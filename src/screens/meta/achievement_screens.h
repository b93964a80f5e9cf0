#pragma once

#include <memory>
#include <vector>

#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/meta/achievement_tip.h"
#include "screens/meta/ui_achievement.h"
#include "screens/run/main_scene.h"

namespace castaway {

// The achievement screens as objects of the main scene: the list window and
// toast (layouts/achievementUI.json, loaded over every panel), and a badge
// on every node named "achievementTip" (the panels put one beside their
// button that opens the list). Made when the main scene starts, kept by it,
// and started at once.
class AchievementScreens final : public SceneObject {
 public:
  // Loads the screens' layout as the last child of `main`'s root, makes the
  // screens on it and hands them to the main scene, with any start-up error
  // of their layout.
  static void addTo(MainScene& main, engine::Scene& scene, const engine::LayoutLoader& loader);

  explicit AchievementScreens(engine::Scene& scene);

  UIAchievement* ui() const { return ui_.get(); }
  const std::vector<std::unique_ptr<AchievementTip>>& badges() const { return badges_; }

 private:
  std::vector<engine::LayoutIssue> build(engine::Node& root, const engine::LayoutLoader& loader);
  void findBadges(const engine::Node& node);

  engine::Scene& scene_;
  std::unique_ptr<UIAchievement> ui_;
  std::vector<std::unique_ptr<AchievementTip>> badges_;
};

}  // namespace castaway
