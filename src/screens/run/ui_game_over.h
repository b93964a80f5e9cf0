#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The game-over panel ("gameOverPanel"). It slides up from below when it
// opens and back down when it closes, staying active off-screen.
class UIGameOver : public UIPanel {
 public:
  using UIPanel::UIPanel;

  // Shows the panel and its close button and slides it to the centre.
  void open() override;
  // Hides the close button and slides the panel below the screen.
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  // The close button: back to the title.
  void btnClose();

  engine::NodeId closeBtn;
};

}  // namespace castaway
