#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/bound_node.h"
#include "platform/engine/scene.h"
#include "screens/meta/achievement_listening.h"

namespace castaway {

// The badge: a small flag beside a button that opens the achievement list,
// shown exactly while at least one unlocked achievement still has its
// reward to collect. Every node of the main scene named "achievementTip"
// is such a badge.
class AchievementTip {
 public:
  static constexpr std::string_view kNodeName = "achievementTip";

  AchievementTip(engine::Scene& scene, engine::NodeId badge);
  AchievementTip(const AchievementTip&) = delete;
  AchievementTip& operator=(const AchievementTip&) = delete;

  // Hides the badge, re-evaluates it, then listens to every unlock and
  // every collected reward, which re-evaluate it too. Once.
  void start();
  // Shows the badge while an unlocked reward waits, else hides it.
  void reevaluate();

  engine::NodeId badge() const { return badge_; }

 private:
  engine::BoundNode badge_;
  std::optional<AchievementListening> listening_;
};

}  // namespace castaway
