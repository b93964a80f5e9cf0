#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The records screen ("rankPanel"), opened from the title. It slides up from
// below and, when it closes, slides back down and hides.
class UIRankPanel : public UIPanel {
 public:
  using UIPanel::UIPanel;

  void open() override;
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  // The back button.
  void backToTitle();
};

}  // namespace castaway
