#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The opening story ("openningPanel"), played before a new normal run. It
// slides up from below and, when it closes, slides back down and hides (its
// layout's movements).
class UIOpenning : public UIPanel {
 public:
  using UIPanel::UIPanel;

  void bind(engine::LayoutBinder& binder) override;

  // The skip button: straight to the game.
  void skipAll();

  engine::NodeId skipAllObj;

 protected:
  // The skip button waits for the player's taps.
  void refresh() override;
};

}  // namespace castaway
