/*
 * Shows the records screen and slides it in, slides it away on close, and returns to the title by
 * asking UIMgr to show that panel.
 */
#include "screens/run/ui_rank_panel.h"

#include "screens/run/panel_names.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

void UIRankPanel::open() {
  setShown(rootId(), true);
  slideRoot({0.0f, 0.0f});
}

void UIRankPanel::close() {
  slideAwayAndHide();
}

void UIRankPanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.handler("backToTitle", [this] { backToTitle(); });
}

void UIRankPanel::backToTitle() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
