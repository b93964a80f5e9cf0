#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"
#include "platform/time/owner.h"
#include "platform/time/tween_runner.h"
#include "platform/time/vec2.h"
#include "profile/message.h"
#include "screens/meta/achievement_item.h"
#include "screens/meta/achievement_listening.h"
#include "screens/run/connections.h"

namespace castaway {

// The achievement screens' controller: the list window, whose rows it fills
// from the registry, and the toast that announces every unlock and every
// collected reward, one after another. It pays the fatesand of a collected
// reward, and hands a row the reward of the video it asked for.
//
// One per game, made when the main scene starts, reached through intc();
// its listeners are attached once, at start(), and go with it.
class UIAchievement {
 public:
  // The node the main layout includes ("layouts/achievementUI.json").
  static constexpr std::string_view kLayout = "achievementUI";
  // Fatesand per reward number 1 to 6: plain tiers 1 to 3, then tripled.
  static constexpr std::array<int, 6> bonusAry = {2, 10, 50, 6, 30, 150};

  // The toast: it waits at y 438 (above the canvas), comes down to 315,
  // holds, and goes back up; 1.55 s in all.
  static constexpr float kToastHiddenY = 438.0f;
  static constexpr float kToastShownY = 315.0f;
  static constexpr double kToastIn = 0.3;
  static constexpr double kToastHold = 1.0;
  static constexpr double kToastOut = 0.25;
  // The list window pops in from 0.8 of its size.
  static constexpr float kListPopFrom = 0.8f;
  static constexpr double kListPop = 0.3;

  // The current game's controller, or null while none exists.
  static UIAchievement* intc();

  UIAchievement(engine::Scene& scene, engine::NodeId root);
  ~UIAchievement();
  UIAchievement(const UIAchievement&) = delete;
  UIAchievement& operator=(const UIAchievement&) = delete;

  // Finds the toast, the list and its rows, and registers the handlers of
  // the close button and of the rows' reward buttons.
  void bind(engine::LayoutBinder& binder);
  // Attaches the three listeners, once.
  void start();

  // Opens the list (the title's and the game screen's buttons call it).
  void showUI();
  // Fills the rows "item1" … from the registry, in its order.
  void initUI();
  // Closes the list (its close button).
  void close();
  // Whether the list is open.
  bool shown() const;
  // Shows a toast, or queues it while another plays; a queued toast always
  // sounds when its turn comes.
  void tip(std::string_view text, bool playSound);

  // Listeners: an achievement completed; a reward collected (reward number
  // 1 to 6); a rewarded video paid out (its scenario id in the data).
  void Instance_achievementUnlock(const std::string& id);
  void Instance_achievementBonus(int rewardNumber);
  void getAchievementBonus(Message& msg);

  // The row of "item" + number (from 1), or null.
  AchievementItem* item(std::size_t number) const;
  // Toasts waiting for the current one.
  const std::deque<std::string>& queuedToasts() const { return toastList; }
  bool toastPlaying() const { return seq.isPlaying(); }

  engine::BoundNode toastObj;
  engine::BoundNode tipTxt;
  engine::BoundNode listObj;
  engine::BoundNode listContent;
  // The row that waits for a tripled-reward video; null otherwise.
  AchievementItem* curItem = nullptr;

 private:
  // Shows `text` on the toast now and starts its movement.
  void showToast(const std::string& text, bool playSound);
  void toastEnded();
  // The row whose node is `node` or lies above it.
  AchievementItem* itemOf(engine::NodeId node) const;

  engine::Scene& scene_;
  engine::NodeId root_;
  std::deque<std::string> toastList;
  TweenHandle seq;
  TweenHandle pop_;
  std::vector<std::unique_ptr<AchievementItem>> items_;
  Vec2 listScale_{1.0f, 1.0f};
  bool started_ = false;
  std::optional<AchievementListening> listening_;
  Connections connections_;
  Lifetime lifetime_;
};

}  // namespace castaway
