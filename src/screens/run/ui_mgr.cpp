#include "screens/run/ui_mgr.h"

#include "platform/engine/engine.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_title_panel.h"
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

void UIMgr::start(std::vector<std::unique_ptr<I_UIPanel>> panels) {
  // Tweens need no set-up of their own: they run on the game's time.
  if (auto* engine = game().find<engine::Engine>()) engine->setTargetFrameRate(kTargetFrameRate);
  panels_ = std::move(panels);
  panelAry.clear();
  curPanel = nullptr;
  for (const auto& panel : panels_) panelAry.push_back(panel.get());
  for (std::size_t i = 0; i < panelAry.size(); ++i) {
    I_UIPanel* panel = panelAry[i];
    if (i == 0) {
      panel->open();
      panel->initData();
      curPanel = panel;
    } else {
      panel->close();
    }
  }
  if (panelAry.empty()) log::error("UIMgr: started without panels; nothing can be shown");
}

bool UIMgr::showPanel(std::string_view objName) {
  if (curPanel != nullptr) curPanel->close();
  for (I_UIPanel* panel : panelAry) {
    const engine::Node* root = panel->content();
    if (root == nullptr || root->name() != objName) continue;
    panel->open();
    panel->initData();
    curPanel = panel;
    return true;
  }
  log::warning("UIMgr: no panel named \"", objName, "\"; the current panel stays closed");
  return false;
}

UIGameMain* UIMgr::gameMain() const {
  return panelAry.size() > 1 ? dynamic_cast<UIGameMain*>(panelAry[1]) : nullptr;
}

UITitlePanel* UIMgr::titlePanel() const {
  return panelAry.empty() ? nullptr : dynamic_cast<UITitlePanel*>(panelAry[0]);
}

void UIMgr::closeObj(engine::Node* obj) {
  if (obj != nullptr) {
    obj->setActive(false);
  } else {
    log::warning("UIMgr: closeObj was given no object to hide");
  }
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

}  // namespace castaway
