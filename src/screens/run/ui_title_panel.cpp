/*
 * Runs the title screen: opening shows the root, slides it in and asks for the music, while the
 * one-time start prepares the profile data, the sound player, the version label and the app
 * services. Both open and start ask for the title music, and whichever comes while the sound
 * player has no music player yet does nothing.
 */
#include "screens/run/ui_title_panel.h"

#include <string>

#include "profile/gdata.h"
#include "screens/run/app_services.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

constexpr int kEffectChannels = 5;

// Only once the sound player has its players: the first open comes before
// the title's start has made them.
void playMusic() {
  SoundMgr* sound = SoundMgr::instance();
  if (sound != nullptr && sound->bgm() != nullptr) sound->playTitleMusic();
}

}  // namespace

void UITitlePanel::open() {
  setShown(rootId(), true);
  slideRoot({0.0f, 0.0f});
  playMusic();
}

void UITitlePanel::close() {
  // The root is only moved here, not hidden; fateObj is hidden at once, without waiting for the
  // slide.
  slideRoot({0.0f, panels::kSlideAway});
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
  // Must come before playMusic, which stays silent while bgm() is null.
  if (SoundMgr* sound = SoundMgr::instance()) sound->init(kEffectChannels);
  playMusic();
  if (engine::Node* label = node(versionTxt)) label->setText("v" + std::string(GData::version));
  checkAppServices();
}

void UITitlePanel::showRankPanel() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kRecords);
  playButtonSound();
}

}  // namespace castaway
