#pragma once

#include <memory>
#include <string_view>

#include "screens/run/ed_animator_handle.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// The ending ("WinPanel"), after a victory or replayed from the title. Its
// layout fades the background in over a second when it opens, stops the
// music, and then plays the panel's clip, whose event "comicPlay" starts the
// ending: the ending music, and 3 s later the ending animation from its
// state "edStart". The animation ("edAnimation", with its EdAnimatorHandle)
// is made under the panel the first time and replayed after that. When the
// panel closes, the background and the animation fade out over half a
// second and the panel hides.
class UIWinPanel : public UIPanel {
 public:
  static constexpr double kAnimationDelay = 3.0;
  static constexpr double kFadeOutSeconds = 0.5;
  static constexpr std::string_view kEdStartPlay = "edStartPlay";

  using UIPanel::UIPanel;

  void bind(engine::LayoutBinder& binder) override;
  // Shows the heading again and keeps the animation hidden until it starts.
  void open() override;
  // Fades the animation out with the background; a start still pending is
  // called off, so the animation never starts on a panel that has left.
  void close() override;

  // Once the background is in: makes the animation the first time (it waits
  // hidden), starts the ending music and, after kAnimationDelay, edStartPlay.
  void comicPlay();
  // Shows the animation and cross-fades it into "edStart" at speed 1.
  void edStartPlay();
  // The back button.
  void backToGameTitle();

  // Counted so a replay can be seen.
  int comicPlays() const { return comicPlays_; }
  // The animation's handle; null before the first showing (or when the
  // animation could not be loaded).
  EdAnimatorHandle* edHandle() const { return edHandle_.get(); }

  engine::BoundNode bg;
  engine::BoundNode heading;
  // The ending animation's controller.
  std::shared_ptr<AnimationController> edAnimator;

 private:
  void fadeOut(const engine::BoundNode& target) const;
  void hideAnimation() const;

  std::unique_ptr<EdAnimatorHandle> edHandle_;
  int comicPlays_ = 0;
};

}  // namespace castaway
