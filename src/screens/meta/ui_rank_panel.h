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
  engine::NodeId deadCount;
  engine::NodeId drawCount;
  engine::NodeId ssrCount;
  engine::NodeId chance;
  engine::NodeId maxDay;
  engine::NodeId playTime;
  engine::NodeId minDay;
  engine::NodeId tradeMaxMoney;
  engine::NodeId surviveDay;
  engine::NodeId combo100;

 protected:
  // initData: fills the ten figures.
  void refresh() override;

 private:
  void setFigure(engine::NodeId id, const std::string& text) const;
};

}  // namespace castaway
