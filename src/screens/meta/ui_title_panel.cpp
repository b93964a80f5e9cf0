#include "screens/meta/ui_title_panel.h"

#include <string>

#include "profile/gdata.h"
#include "screens/meta/app_services.h"
#include "screens/run/panel_names.h"
#include "screens/meta/save_notice.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

constexpr int kEffectChannels = 5;

const RegisterPanel<UITitlePanel> registered{panels::kTitle};

}  // namespace

// The screen manager's typed way to the title, kept with the title so the
// run screens need not know it.
UITitlePanel* UIMgr::titlePanel() const {
  return dynamic_cast<UITitlePanel*>(panel(panels::kTitle));
}

void UITitlePanel::open() {
  UIPanel::open();
  playMusic();
}

void UITitlePanel::close() {
  UIPanel::close();
  setShown(fateObj, false);
}

void UITitlePanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(versionTxt, "versionTxt", engine::Need::text);
  binder.handler("showRankPanel", [this] { showRankPanel(); });
}

void UITitlePanel::start() {
  GData::init();
  GData::initMoney();
  if (SoundMgr* sound = SoundMgr::instance()) sound->init(kEffectChannels);
  playMusic();
  if (engine::Node* label = node(versionTxt)) label->setText("v" + std::string(GData::version));
  checkAppServices();
  if (engine::Node* root = node(rootId())) tellIfProgressCannotBeSaved(scene(), *root);
}

void UITitlePanel::playMusic() {
  SoundMgr* sound = SoundMgr::instance();
  if (sound != nullptr && sound->bgm() != nullptr) playMovement("music");
}

void UITitlePanel::showRankPanel() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kRecords);
  playButtonSound();
}

}  // namespace castaway
