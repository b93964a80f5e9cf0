#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The records screen ("rankPanel"), opened from the title: the profile's
// lifetime statistics and the total play time, filled each time it is shown
// and only read. Its layout makes it slide up from below and, when it
// closes, slide back down and hide.
class UIRankPanel : public UIPanel {
 public:
  using UIPanel::UIPanel;

  void bind(engine::LayoutBinder& binder) override;

  // The back button: shows the title, then plays the click.
  void backToTitle();

  // The ten figures, in the order they are filled.
  engine::BoundNode deadCount;
  engine::BoundNode drawCount;
  engine::BoundNode ssrCount;
  engine::BoundNode chance;
  engine::BoundNode maxDay;
  engine::BoundNode playTime;
  engine::BoundNode minDay;
  engine::BoundNode tradeMaxMoney;
  engine::BoundNode surviveDay;
  engine::BoundNode combo100;

 protected:
  // initData: fills the ten figures.
  void refresh() override;

 private:
};

}  // namespace castaway
