#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The ending ("WinPanel"), after a victory or replayed from the title. Its
// layout fades the background in over a second when it opens, stops the
// music, and then plays the ending's animation, whose clip starts the comic
// (the clip's event "comicPlay"); when it closes, the background fades out
// over half a second and the panel hides.
class UIWinPanel : public UIPanel {
 public:
  using UIPanel::UIPanel;

  void bind(engine::LayoutBinder& binder) override;

  // The ending comic, once the background is in; counted so a replay can be seen.
  void comicPlay();
  int comicPlays() const { return comicPlays_; }

  // The back button.
  void backToGameTitle();

  engine::NodeId bg;

 private:
  int comicPlays_ = 0;
};

}  // namespace castaway
