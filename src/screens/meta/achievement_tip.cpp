/*
 * Shows a badge node while the registry counts a reward to collect, checking at start and again on
 * each announcement.
 */
#include "screens/meta/achievement_tip.h"

#include "platform/core/log.h"
#include "profile/achievement_mgr.h"

namespace castaway {

AchievementTip::AchievementTip(engine::Scene& scene, engine::NodeId badge)
    : scene_(scene), badge_(badge) {}

void AchievementTip::start() {
  if (listening_) return;
  if (engine::Node* node = scene_.find(badge_)) node->setActive(false);
  reevaluate();
  // Both callbacks hold this; listening_ is a member, so they are detached when the badge is
  // destroyed.
  listening_.emplace(
      this, [this](const std::string&) { reevaluate(); }, [this](int) { reevaluate(); });
}

void AchievementTip::reevaluate() {
  const bool waiting = AchievementMgr::instance().getCountBonus() >= 1;
  log::info(waiting ? "bonus flag show" : "bonus flag hide");
  if (engine::Node* node = scene_.find(badge_)) node->setActive(waiting);
}

}  // namespace castaway
