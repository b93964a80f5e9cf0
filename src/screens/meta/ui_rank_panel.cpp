#include "screens/meta/ui_rank_panel.h"

#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
const RegisterPanel<UIRankPanel> registered{panels::kRecords};
}  // namespace

void UIRankPanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.handler("backToTitle", [this] { backToTitle(); });
}

void UIRankPanel::backToTitle() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
