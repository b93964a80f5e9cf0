#include "screens/run/ui_panel.h"

#include "platform/engine/node_properties.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

UIPanel::UIPanel(engine::Scene& scene, engine::NodeId root) : scene_(scene), root_(root) {}

engine::Node* UIPanel::content() {
  return scene_.find(root_);
}

void UIPanel::initData() {
  refresh();
  startIfActive();
}

void UIPanel::bind(engine::LayoutBinder& binder) {
  binder.handler("closeObj", [this](const engine::HandlerCall& call) {
    if (UIMgr* mgr = UIMgr::instance()) mgr->closeObj(scene_.find(call.argument));
  });
}

void UIPanel::startIfActive() {
  const engine::Node* root = content();
  if (started_ || root == nullptr || !root->activeInHierarchy()) return;
  started_ = true;
  start();
}

void UIPanel::setShown(engine::NodeId id, bool shown) const {
  if (engine::Node* n = scene_.find(id)) n->setActive(shown);
}

void UIPanel::slideRoot(Vec2 to, std::function<void()> then) {
  const engine::Node* root = content();
  if (root == nullptr) return;
  stopRootMoves();
  // In a sequence of the panel's own, so the ending never outlives the panel.
  Sequence move(owner());
  move.append(localMove(root->owner(), engine::positionOf(scene_, root_), to, panels::kMoveSeconds,
                        Ease::linear));
  if (then) move.onComplete(std::move(then));
  move_ = gameTime().tweens().play(std::move(move));
}

void UIPanel::slideAwayAndHide() {
  slideRoot({0.0f, -panels::kSlideAway}, [this] { setShown(root_, false); });
}

void UIPanel::playButtonSound() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

}  // namespace castaway
