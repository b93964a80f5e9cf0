#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"

namespace castaway {

class AnimationController;
class UIGameMain;

// The night between two days, on the game screen's dark overlay `animator`.
// The end-day button plays its state "FadeInOut" (assets/animations/
// FadeInOut.json): the screen fades to night, the goal's counters and a tip
// show, the night's rules run, and when the picture returns the morning is
// reported. The clip's events call the three operations below by name; the
// clip keeps them in this order: updateInfo while the screen is dark (it
// reads the day that is ending), nextDay (the night), bonusMoneyDialog (the
// morning, which reads what nextDay left in bonusMoney).
class AnimatorHandle {
 public:
  static constexpr std::string_view kFadeInOut = "FadeInOut";
  // The rest of the fade after a death plays at this speed.
  static constexpr double kDeathSpeed = 0.5;
  // The music comes back to this volume, over this long, through the OK of
  // the morning's bonus.
  static constexpr float kMorningVolume = 0.8f;
  static constexpr double kMorningFadeSeconds = 0.5;

  explicit AnimatorHandle(UIGameMain& screen);
  AnimatorHandle(const AnimatorHandle&) = delete;
  AnimatorHandle& operator=(const AnimatorHandle&) = delete;

  // Asks the game screen's layout for the overlay's texts.
  void bind(engine::LayoutBinder& binder);

  // The night: the rules' night and its fatesand, the market's new rows,
  // the first-aid kit's offer; half speed for the rest of the fade after a
  // death; the engine lets go of what no longer shows.
  void nextDay();
  // The texts on the dark screen, by mode: the SSR cards still needed, the
  // days left (days survived in survive mode) and the night's tip.
  void updateInfo();
  // The morning: the bonus alert (and through its OK the sickness report
  // and the music), the run's save, then the game over of a dead run, or a
  // trade run's day cards and, after its twentieth day, its result.
  void bonusMoneyDialog();

  // The overlay's texts and what shows with them: the SSR counter that
  // holds ssrCountTxt, and the "deadline" label beside the day counter.
  engine::BoundNode ssrCounter;
  engine::BoundNode ssrCountTxt;
  engine::BoundNode tipTxt;
  engine::BoundNode deadlineLabel;
  engine::BoundNode deadlineTxt;
  engine::BoundNode dawnLabel;  // "night_day", over the survival run's day in place of "deadline"
  // What nextDay left for bonusMoneyDialog: the morning's money (0 in trade
  // and combo100 modes), or -1 when the castaway died.
  std::int32_t bonusMoney = 0;

 private:
  // The bonus alert's OK while a sickness waits in the screen's msgDc.
  void sicknessReport();
  void tradeMorning();
  AnimationController* fade() const;
  static void musicBack();

  UIGameMain& screen_;
};

}  // namespace castaway
