/*
 * Builds the ending's animated picture from a layout and a clip, and answers the clip's events and
 * the dialog's buttons with the same methods. load makes the nodes, then the animator that drives
 * them, then the handle, and hides the skip button and dialog until an event shows them. Both ways
 * out of the dialog go through closeConfirm, which stops the music and opens the title panel.
 */
#include "screens/run/ed_animator_handle.h"

#include <string>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/node_properties.h"
#include "platform/time/animation_json.h"
#include "platform/time/time_source.h"
#include "screens/run/outside_address.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

std::unique_ptr<EdAnimatorHandle> EdAnimatorHandle::load(engine::Scene& scene,
                                                         engine::Node& parent) {
  const engine::LayoutLoader loader;
  const engine::LayoutLoad layout = loader.load(kResource, parent);
  if (layout.root == nullptr) {
    log::error("ending: the animation \"", kResource, "\" cannot be loaded; the ending shows none");
    return nullptr;
  }
  const std::string clipFile =
      paths::assetsDir() + "/animations/" + std::string(kResource) + ".json";
  const AnimatorLoad clip = loadAnimatorFile(clipFile);
  if (!clip.ok()) {
    log::error("ending: the clip of \"", kResource, "\" cannot be read; the ending shows none");
    // The layout is already in the scene under `parent`, so it has to be taken out again when
    // there is no clip to play it.
    scene.destroy(*layout.root);
    return nullptr;
  }
  engine::Node& root = *layout.root;
  root.setPosition({0.0f, 0.0f});
  root.setScale({1.0f, 1.0f});
  auto animator =
      gameTime().makeAnimator(root.owner(), clip.asset, engine::nodeResolver(scene, root.id()));
  auto handle = std::make_unique<EdAnimatorHandle>(scene, root.id(), std::move(animator));
  engine::LayoutBinder binder(layout);
  handle->bind(binder);
  // A failed connection is only reported; the caller still gets a handle.
  if (!binder.connect()) log::error("ending: ", binder.report());
  // Comes after bind, since it switches nodes that bind sets.
  handle->reset();
  return handle;
}

EdAnimatorHandle::EdAnimatorHandle(engine::Scene& scene, engine::NodeId root,
                                   std::shared_ptr<AnimationController> animator)
    : scene_(scene), root_(root), animator_(std::move(animator)) {
  // Without an animator there are no events to answer, but the buttons still work through bind.
  if (animator_ == nullptr) return;
  animator_->bindOperation("showSkipBtn", [this] { showSkipBtn(); });
  animator_->bindOperation("stopAnima", [this] { stopAnima(); });
  animator_->bindOperation("showConfirm", [this] { showConfirm(); });
  animator_->bindOperation("closeConfirm", [this] { closeConfirm(); });
  animator_->bindOperation("ratingGame", [this] { ratingGame(); });
}

void EdAnimatorHandle::bind(engine::LayoutBinder& binder) {
  binder.bind(confirmObj, "confirmObj");
  binder.bind(skipBtn, "skipBtn", engine::Need::button);
  binder.bind(rateBtn, "confirmObj/rateBtn", engine::Need::button);
  binder.bind(rateAsk, "confirmObj/box/info", engine::Need::text);
  binder.bind(closeBtn, "confirmObj/closeBtn", engine::Need::button);
  // Both heights are read before showConfirm can move the close button, so it can be put back at
  // its own place later.
  closeY_ = closeBtn->position().y;
  rateY_ = rateBtn->position().y;
  binder.handler("closeConfirm", [this] { closeConfirm(); });
  binder.handler("ratingGame", [this] { ratingGame(); });
}

void EdAnimatorHandle::showSkipBtn() {
  skipBtn->setActive(true);
}

void EdAnimatorHandle::stopAnima() {
  // Speed zero holds the clip where it is; nothing in this class starts it again.
  if (animator_ != nullptr) animator_->setSpeed(0.0);
}

void EdAnimatorHandle::showConfirm() {
  // Without a store page there is nothing to rate: the dialog bids farewell
  // instead, and its one button takes the rating button's place.
  const bool canRate = !outsideAddress(OutsideLink::store).empty();
  rateBtn->setActive(canRate);
  rateAsk->setText(tr(canRate ? "ed_rate_ask" : "ed_farewell"));
  // Only the height changes. With the close button at -120 and the rating button at -60, it sits
  // at -120 when rating is offered and at -60 when it is not.
  closeBtn->setPosition({closeBtn->position().x, canRate ? closeY_ : rateY_});
  confirmObj->setActive(true);
}

void EdAnimatorHandle::closeConfirm() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->stopBgm({});
  confirmObj->setActive(false);
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
}

void EdAnimatorHandle::ratingGame() {
  openOutsideAddress(outsideAddress(OutsideLink::store));
  // Rating also ends the dialog, so the title panel is what the player comes back to.
  closeConfirm();
}

void EdAnimatorHandle::reset() {
  skipBtn->setActive(false);
  confirmObj->setActive(false);
}

}  // namespace castaway
