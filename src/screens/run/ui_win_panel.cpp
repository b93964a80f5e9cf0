#include "screens/run/ui_win_panel.h"

#include "platform/engine/node_properties.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {
const RegisterPanel<UIWinPanel> registered{panels::kEnding};

// The state the animation waits in: it moves nothing, so the cross-fade into
// "edStart" takes every value from "edStart" and a replay looks like the
// first showing.
constexpr std::string_view kReadyState = "edReady";
constexpr std::string_view kStartState = "edStart";
}  // namespace

void UIWinPanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(bg, "bg", engine::Need::image);
  binder.bind(heading, "heading", engine::Need::text);
  binder.handler("backToGameTitle", [this] { backToGameTitle(); });
  operation("comicPlay", [this] { comicPlay(); });
}

void UIWinPanel::open() {
  // A showing starts from the title card: the heading in full view, the
  // animation hidden until its start.
  gameTime().tweens().killAll(heading->owner());
  heading->setOpacity(1.0f);
  hideAnimation();
  UIPanel::open();
}

void UIWinPanel::close() {
  UIPanel::close();
  fadeOut(heading);
  if (edHandle_ != nullptr) fadeOut(edHandle_->root());
}

void UIWinPanel::fadeOut(const engine::BoundNode& target) const {
  gameTime().tweens().killAll(target->owner());
  gameTime().tweens().play(
      fadeAlpha(target->owner(), engine::opacityOf(scene(), target), 0.0f, kFadeOutSeconds));
}

void UIWinPanel::hideAnimation() const {
  if (edHandle_ == nullptr) return;
  const engine::BoundNode animation = edHandle_->root();
  gameTime().tweens().killAll(animation->owner());
  animation->setOpacity(1.0f);
  animation->setActive(false);
  edHandle_->reset();
}

void UIWinPanel::comicPlay() {
  ++comicPlays_;
  if (edHandle_ == nullptr) {
    edHandle_ = EdAnimatorHandle::load(scene(), *root());
    if (edHandle_ != nullptr) edAnimator = edHandle_->animator();
  }
  hideAnimation();
  if (edAnimator != nullptr) edAnimator->play(kReadyState);
  if (SoundMgr* sound = SoundMgr::instance(); sound != nullptr && sound->bgm() != nullptr) {
    // The ending's music as written, even after a game screen that slowed
    // the music for a sick castaway or was still fading it.
    gameTime().tweens().killAll(sound->bgmOwner());
    sound->bgm()->setPitch(1.0f);
    sound->playBgm(sfx::HAKUJO_RENSA, false, 1.0f);
  }
  whileOpen().after(kEdStartPlay, kAnimationDelay, [this] { edStartPlay(); });
}

void UIWinPanel::edStartPlay() {
  if (edAnimator == nullptr) return;
  edHandle_->root()->setActive(true);
  edAnimator->setSpeed(1.0);
  edAnimator->crossFadeNormalized(kStartState, 1.0);
}

void UIWinPanel::backToGameTitle() {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
