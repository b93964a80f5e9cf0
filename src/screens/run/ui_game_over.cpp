#include "screens/run/ui_game_over.h"

#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
const RegisterPanel<UIGameOver> registered{panels::kGameOver};
}  // namespace

void UIGameOver::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(closeBtn, "closeBtn", engine::Need::button);
  binder.handler("btnClose", [this] { btnClose(); });
}

void UIGameOver::btnClose() {
  close();
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
