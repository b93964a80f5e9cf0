/*
 * Turns one achievement record into the visible state of a list row and carries a press on a
 * reward button through to the registry. The row works on its own copy of the record: updateData
 * stores it, fills the locked texts and picks a state, and setState shows or hides the parts to
 * match. Both ways of collecting end in collect, which reloads the copy so the face follows the
 * registry. bind has to run before any of this, because the other steps write through the nodes it
 * fills.
 */
#include "screens/meta/achievement_item.h"

#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/loc/term_keys.h"
#include "profile/achievement_mgr.h"
#include "screens/meta/ui_achievement.h"
#include "services/ads/ad_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

void playButtonSound() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

}  // namespace

std::string achievementIconPicture(std::string_view id) {
  return "achv_" + std::string(id);
}

AchievementItem::AchievementItem(engine::Scene& scene, engine::NodeId row) : row_(scene, row) {}

void AchievementItem::bind(engine::LayoutBinder& binder, std::string_view rowPath) {
  const auto part = [&](std::string_view name) {
    return std::string(rowPath) + "/" + std::string(name);
  };
  binder.bind(achiIcon, part("achiIcon"), engine::Need::image);
  binder.bind(achiName, part("achiName"), engine::Need::text);
  binder.bind(progressTxt, part("progressTxt"), engine::Need::text);
  binder.bind(btnBonus, part("btnBonus"), engine::Need::button);
  binder.bind(btnBonusX3, part("btnBonusX3"), engine::Need::button);
  binder.bind(lockedHow, part("lockedHow"), engine::Need::text);
  binder.bind(lockedReward, part("lockedReward"));
  binder.bind(lockedAmount, part("lockedReward/amount"), engine::Need::text);
}

void AchievementItem::updateData(const AchievementData& data, std::string_view id) {
  achiData_ = data;
  achievementID_ = std::string(id);
  achiIcon->setPicture(achievementIconPicture(id));
  // Must come before setState, which reads the lockedPays_ flag set here.
  fillLockedTexts();
  if (achiData_.cur == 0) {
    setState(E_STATE::LOCK);
    return;
  }
  setState(achiData_.cur < achiData_.target ? E_STATE::PROGRESS : E_STATE::UNLOCK);
  // Collected wins over the target: a record at 5 of 5 that is received passes through UNLOCK and
  // ends as RECEIVED. With cur at 0 this line is not reached.
  if (achiData_.received) setState(E_STATE::RECEIVED);
}

// Every switch is set on or off on each call, so a second call fully replaces the face of the
// first.
void AchievementItem::setState(E_STATE next) {
  state = next;
  const bool unlocked = state == E_STATE::UNLOCK;
  achiIcon->setActive(unlocked || state == E_STATE::RECEIVED);
  btnBonus->setActive(unlocked);
  btnBonusX3->setActive(unlocked);
  const bool locked = state == E_STATE::LOCK;
  lockedHow->setActive(locked);
  lockedReward->setActive(locked && lockedPays_);
  const bool inProgress = state == E_STATE::PROGRESS;
  progressTxt->setActive(inProgress);
  if (inProgress) {
    progressTxt->setText(std::to_string(achiData_.cur) + "/" + std::to_string(achiData_.target));
  }
}

void AchievementItem::fillLockedTexts() {
  const std::string target = std::to_string(achiData_.target);
  lockedHow->setText(
      trPlural(terms::achievementHowKey(achievementID_), achiData_.target, {target}));
  // The plain reward of the tier; a tier outside 1 to 3 (a damaged file)
  // pays nothing, and says nothing.
  const int tier = achiData_.bonus;
  lockedPays_ = tier >= 1 && tier <= 3;
  // Tiers count from 1 and the array from 0, so tier 2 reads index 1. A tier that does not pay
  // gives "+0", which stays unseen because setState keeps lockedReward hidden.
  const int fatesand =
      lockedPays_ ? UIAchievement::bonusAry[static_cast<std::size_t>(tier - 1)] : 0;
  lockedAmount->setText("+" + std::to_string(fatesand));
}

void AchievementItem::getBonus() {
  collect(AchievementMgr::PLAIN_REWARD_OFFSET);
}

void AchievementItem::showBonusX3Ad() {
  // The row is noted before the video is requested, so the screen already knows which row asked.
  if (UIAchievement* screen = UIAchievement::intc()) screen->curItem = this;
  ADMgr& ads = ADMgr::instance();
  ads.showBonusVideo(ads.SID_ACH());
}

void AchievementItem::getBonusX3() {
  collect(AchievementMgr::VIDEO_REWARD_OFFSET);
}

void AchievementItem::collect(int rewardOffset) {
  log::info(achievementID_);
  playButtonSound();
  AchievementMgr& registry = AchievementMgr::instance();
  registry.getBonus(achievementID_, rewardOffset);
  // The row shows a copy of the record: read it again from the registry,
  // which has just marked the reward collected.
  const AchievementData* now = registry.dumpData().find(achievementID_);
  // If the registry has no record under this id, the row is redrawn from the copy it holds.
  updateData(now != nullptr ? *now : achiData_, achievementID_);
}

}  // namespace castaway
