#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The game panel ("gamePanel"), on which every run is played. It appears
// and disappears at once (its layout's movements); closing it clears what it
// left on top: the record effect, open alerts and the SSR notice.
class UIGameMain : public UIPanel {
 public:
  using UIPanel::UIPanel;

  // Shows the panel (movement "open") and hides the record effect.
  void open() override;
  // Hides the record effect, destroys every alert under alertLayer, hides
  // the SSR notice, then hides the panel (movement "close").
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  engine::NodeId newRecordPt;
  engine::NodeId alertLayer;
  engine::NodeId tipsSSRObj;
};

}  // namespace castaway
