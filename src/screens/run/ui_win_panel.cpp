#include "screens/run/ui_win_panel.h"

#include "platform/engine/node_properties.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

void UIWinPanel::open() {
  setShown(rootId(), true);
  fadeBackground(1.0f, kFadeInSeconds, [this] { comicPlay(); });
  if (SoundMgr* sound = SoundMgr::instance()) sound->stopBgm({});
}

void UIWinPanel::close() {
  fadeBackground(0.0f, kFadeOutSeconds, [this] { setShown(rootId(), false); });
}

void UIWinPanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(bg, "bg", engine::Need::image);
  binder.handler("backToGameTitle", [this] { backToGameTitle(); });
}

void UIWinPanel::comicPlay() {
  ++comicPlays_;
}

void UIWinPanel::backToGameTitle() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

void UIWinPanel::fadeBackground(float alpha, double seconds, std::function<void()> then) {
  const engine::Node* image = node(bg);
  if (image == nullptr) {
    // Without a background there is nothing to wait for.
    if (then) then();
    return;
  }
  // A fade still running stops without its ending, so a close still fading
  // out cannot hide the panel after it was opened again.
  fade_.kill();
  Sequence fade(owner());
  fade.append(fadeAlpha(image->owner(), engine::alphaOf(scene(), bg), alpha, seconds));
  if (then) fade.onComplete(std::move(then));
  fade_ = gameTime().tweens().play(std::move(fade));
}

}  // namespace castaway
