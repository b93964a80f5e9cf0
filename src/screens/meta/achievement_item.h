#pragma once

#include <string>
#include <string_view>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"
#include "profile/achievement_data.h"

namespace castaway {

// One row of the achievement list ("item1" … "item32"): shows one
// achievement in one of four states and collects its fatesand reward,
// plainly or tripled after a rewarded video.
//
// Faces: LOCK shows the locked face, how the achievement is earned and
// the fatesand its reward pays; PROGRESS the locked face and the progress
// text "cur/target"; UNLOCK shows the icon and both reward buttons;
// RECEIVED the icon alone.
class AchievementItem {
 public:
  enum class E_STATE { LOCK = 0, UNLOCK = 1, PROGRESS = 2, RECEIVED = 3 };

  AchievementItem(engine::Scene& scene, engine::NodeId row);
  AchievementItem(const AchievementItem&) = delete;
  AchievementItem& operator=(const AchievementItem&) = delete;

  // Finds the row's parts under its node, at `rowPath` from the binder's
  // root (a missing one is an error naming the layout file and the path).
  void bind(engine::LayoutBinder& binder, std::string_view rowPath);

  // Shows `data` as the record of achievement `id`: LOCK while nothing is
  // done, PROGRESS or UNLOCK by the target, then RECEIVED once collected.
  void updateData(const AchievementData& data, std::string_view id);
  // Stores the state and applies its face.
  void setState(E_STATE next);

  // The plain reward button.
  void getBonus();
  // The tripled reward button: this row waits for the video's reward.
  void showBonusX3Ad();
  // The video paid out: the reward at its tier + 3.
  void getBonusX3();

  const engine::BoundNode& row() const { return row_; }
  const AchievementData& achiData() const { return achiData_; }
  const std::string& achievementID() const { return achievementID_; }

  engine::BoundNode achiIcon;
  engine::BoundNode achiName;  // the name text, which the list fills
  engine::BoundNode progressTxt;
  engine::BoundNode btnBonus;
  engine::BoundNode btnBonusX3;
  engine::BoundNode lockedHow;     // how a locked achievement is earned
  engine::BoundNode lockedReward;  // and what it pays: the fatesand icon and its amount
  engine::BoundNode lockedAmount;
  E_STATE state = E_STATE::LOCK;

 private:
  // Asks the registry for the reward with `rewardOffset` (0 plain, 3
  // tripled), then shows the row again as the registry now holds it.
  void collect(int rewardOffset);
  // The locked face's texts for the shown record.
  void fillLockedTexts();

  engine::BoundNode row_;
  AchievementData achiData_;
  std::string achievementID_;
  bool lockedPays_ = false;  // the record's tier has a reward to show
};

// The picture of an achievement's icon: "achv_" + its id.
std::string achievementIconPicture(std::string_view id);

}  // namespace castaway
