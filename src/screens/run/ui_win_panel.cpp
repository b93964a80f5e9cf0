#include "screens/run/ui_win_panel.h"

#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
const RegisterPanel<UIWinPanel> registered{panels::kEnding};
}  // namespace

void UIWinPanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(bg, "bg", engine::Need::image);
  binder.handler("backToGameTitle", [this] { backToGameTitle(); });
  operation("comicPlay", [this] { comicPlay(); });
}

void UIWinPanel::comicPlay() {
  ++comicPlays_;
}

void UIWinPanel::backToGameTitle() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
