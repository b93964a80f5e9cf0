#include "screens/meta/achievement_listening.h"

#include <utility>

#include "platform/context/game_context.h"
#include "profile/achievement_mgr.h"

namespace castaway {

AchievementListening::AchievementListening(const void* owner, OnUnlock onUnlock, OnBonus onBonus)
    : owner_(owner) {
  AchievementMgr& registry = AchievementMgr::instance();
  registry.addUnlockListener(owner_, std::move(onUnlock));
  registry.addBonusListener(owner_, std::move(onBonus));
}

AchievementListening::~AchievementListening() {
  // The registry may already be gone with its game; a new one is not made
  // only to be left.
  if (AchievementMgr* registry = game().find<AchievementMgr>()) {
    registry->removeUnlockListener(owner_);
    registry->removeBonusListener(owner_);
  }
}

}  // namespace castaway
