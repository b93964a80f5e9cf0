#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The game-over panel ("gameOverPanel"). Its layout makes it slide up from
// below with its close button shown when it opens, and back down when it
// closes, staying active off-screen.
class UIGameOver : public UIPanel {
 public:
  using UIPanel::UIPanel;

  void bind(engine::LayoutBinder& binder) override;

  // The close button: back to the title.
  void btnClose();

  engine::NodeId closeBtn;
};

}  // namespace castaway
