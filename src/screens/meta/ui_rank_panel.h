#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The records screen ("rankPanel"), opened from the title. Its layout makes
// it slide up from below and, when it closes, slide back down and hide.
class UIRankPanel : public UIPanel {
 public:
  using UIPanel::UIPanel;

  void bind(engine::LayoutBinder& binder) override;

  // The back button.
  void backToTitle();
};

}  // namespace castaway
