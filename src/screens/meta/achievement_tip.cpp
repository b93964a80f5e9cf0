/*
 * Sets a badge's visibility from AchievementMgr's bonus count, read afresh at start and on each
 * notice rather than kept as a running tally.
 */
#include "screens/meta/achievement_tip.h"

#include "platform/core/log.h"
#include "profile/achievement_mgr.h"

namespace castaway {

AchievementTip::AchievementTip(engine::Scene& scene, engine::NodeId badge) : badge_(scene, badge) {}

void AchievementTip::start() {
  // The filled optional marks a started badge, so a second call returns early.
  if (listening_) return;
  badge_->setActive(false);
  reevaluate();
  listening_.emplace(
      this, [this](const std::string&) { reevaluate(); }, [this](int) { reevaluate(); });
}

void AchievementTip::reevaluate() {
  const bool waiting = AchievementMgr::instance().getCountBonus() >= 1;
  log::info(waiting ? "bonus flag show" : "bonus flag hide");
  badge_->setActive(waiting);
}

}  // namespace castaway
