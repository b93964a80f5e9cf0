#include "screens/run/ui_game_main.h"

#include <vector>

#include "platform/engine/particles.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"

namespace castaway {

namespace {
const RegisterPanel<UIGameMain> registered{panels::kGame};
}  // namespace

void UIGameMain::open() {
  UIPanel::open();
  if (engine::Node* effect = node(newRecordPt)) engine::hideParticles(*effect);
}

void UIGameMain::close() {
  if (engine::Node* effect = node(newRecordPt)) engine::hideParticles(*effect);
  if (const engine::Node* layer = node(alertLayer)) {
    std::vector<engine::NodeId> alerts;
    for (const engine::Node* alert : layer->children()) alerts.push_back(alert->id());
    for (const engine::NodeId alert : alerts) scene().destroy(alert);
  }
  setShown(tipsSSRObj, false);
  UIPanel::close();
}

void UIGameMain::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(newRecordPt, "newRecordPt", engine::Need::particles);
  binder.bind(alertLayer, "alertLayer");
  binder.bind(tipsSSRObj, "tipsSSRObj");
}

}  // namespace castaway
