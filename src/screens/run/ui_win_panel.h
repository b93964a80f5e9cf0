#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The ending ("WinPanel"), after a victory or replayed from the title. Its
// background image fades in over a second when it opens, and out over half
// a second when it closes, after which the panel hides.
class UIWinPanel : public UIPanel {
 public:
  static constexpr double kFadeInSeconds = 1.0;
  static constexpr double kFadeOutSeconds = 0.5;

  using UIPanel::UIPanel;

  // Shows the panel, fades the background in (then comicPlay) and stops the music.
  void open() override;
  // Fades the background out and hides the panel when the fade ends.
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  // The ending comic, once the background is in; counted so a replay can be seen.
  void comicPlay();
  int comicPlays() const { return comicPlays_; }

  // The back button.
  void backToGameTitle();

  engine::NodeId bg;

 private:
  void fadeBackground(float alpha, double seconds, std::function<void()> then);

  TweenHandle fade_;
  int comicPlays_ = 0;
};

}  // namespace castaway
