#include "screens/run/ui_openning.h"

#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
const RegisterPanel<UIOpenning> registered{panels::kOpening};
}  // namespace

void UIOpenning::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(skipAllObj, "skipAllObj", engine::Need::button);
  binder.handler("skipAll", [this] { skipAll(); });
}

void UIOpenning::refresh() {
  setShown(skipAllObj, false);
}

void UIOpenning::skipAll() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kGame);
}

}  // namespace castaway
