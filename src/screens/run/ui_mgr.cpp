/*
 * Keeps the main scene's panels and switches between them. The panels arrive through start, and
 * showPanel then closes the current one and opens the one whose root has the requested name.
 * Lookups walk panelAry, raw pointers to the panels that panels_ owns, so the two must change
 * together.
 */
#include "screens/run/ui_mgr.h"

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "screens/run/alert_stack.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

UIMgr* UIMgr::instance() {
  return game().find<UIMgr>();
}

UIMgr& UIMgr::create() {
  return game().get<UIMgr>();
}

void UIMgr::destroy() {
  game().reset<UIMgr>();
}

void UIMgr::start(std::vector<std::unique_ptr<I_UIPanel>> panels, AlertStack* alerts) {
  // Tweens need no set-up of their own: they run on the game's time.
  if (auto* engine = game().find<engine::Engine>()) engine->setTargetFrameRate(kTargetFrameRate);
  alerts_ = alerts;
  panels_ = std::move(panels);
  // Replacing panels_ has just destroyed the panels of an earlier start, so the old pointers must
  // go before anything follows them.
  panelAry.clear();
  curPanel = nullptr;
  for (const auto& panel : panels_) panelAry.push_back(panel.get());
  // The first panel of the list opens; every other one closes.
  for (I_UIPanel* panel : panelAry) {
    if (curPanel == nullptr) {
      panel->open();
      panel->initData();
      curPanel = panel;
    } else {
      panel->close();
    }
  }
  if (alerts_ != nullptr) alerts_->setCurrent(curPanel);
  if (panelAry.empty()) log::error("UIMgr: started without panels; nothing can be shown");
}

bool UIMgr::showPanel(std::string_view objName) {
  // Closing comes before the lookup, so asking for the panel already on screen closes it and opens
  // it afresh.
  if (curPanel != nullptr) curPanel->close();
  if (I_UIPanel* next = panel(objName)) {
    next->open();
    next->initData();
    // Changes only after open and initData, so code run by those two still sees the previous panel
    // in curPanel.
    curPanel = next;
    if (alerts_ != nullptr) alerts_->setCurrent(curPanel);
    return true;
  }
  log::warning("UIMgr: no panel named \"", objName, "\"; the current panel stays closed");
  return false;
}

I_UIPanel* UIMgr::panel(std::string_view name) const {
  for (I_UIPanel* panel : panelAry) {
    const engine::Node* root = panel->content();
    if (root != nullptr && root->name() == name) return panel;
  }
  return nullptr;
}

UIGameMain* UIMgr::gameMain() const {
  return dynamic_cast<UIGameMain*>(panel(panels::kGame));
}

void UIMgr::closeObj(engine::Node* obj) {
  if (obj != nullptr) {
    obj->setActive(false);
  } else {
    log::warning("UIMgr: closeObj was given no object to hide");
  }
  // The click plays even when there was nothing to hide.
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

}  // namespace castaway
