/*
 * Turns the calls of the simulated ad service into scene changes. The constructor binds the
 * layout's nodes and buttons and starts with both parts hidden, attach() links view and service in
 * both directions, and the destructor cuts that link. A press only tells the service: no button
 * hides anything here, the parts go when hideVideo() or hideConsent() is called.
 */
#include "screens/run/ad_overlay_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/engine/layout_binder.h"

namespace castaway {

AdOverlayView::AdOverlayView(engine::Scene& scene, const engine::LayoutLoad& layout)
    : scene_(scene) {
  errors_ = layout.errors;
  if (layout.root == nullptr) return;
  root_ = engine::BoundNode(scene, layout.root->id());
  engine::LayoutBinder binder(layout);
  binder.bind(videoPanel, "videoPanel");
  binder.bind(countdownTxt, "countdownTxt", engine::Need::text);
  binder.bind(countdownLabel, "countdownLabel");
  binder.bind(consentDialog, "consentDialog");
  // The handlers read service_ at the press, so they can be set before attach(); without a service
  // a press does nothing.
  binder.handler("closeVideo", [this] {
    if (service_ != nullptr) service_->closeVideo();
  });
  binder.handler("consentPersonalized", [this] {
    if (service_ != nullptr) service_->answerConsent(true);
  });
  binder.handler("consentNonPersonalized", [this] {
    if (service_ != nullptr) service_->answerConsent(false);
  });
  binder.connect();
  errors_.insert(errors_.end(), binder.errors().begin(), binder.errors().end());
  hideVideo();
  hideConsent();
}

AdOverlayView::~AdOverlayView() {
  if (service_ != nullptr) service_->setOverlay(nullptr);
}

void AdOverlayView::attach(SimulatedAdService* service) {
  // A change of service takes the view away from the old one first; null only detaches.
  if (service_ != nullptr && service_ != service) service_->setOverlay(nullptr);
  service_ = service;
  if (service_ != nullptr) service_->setOverlay(this);
}

void AdOverlayView::raise() {
  // Without its layout there is nothing to raise, and the stand-in is no
  // node of this scene.
  if (root_.bound()) scene_.setSiblingIndex(*root_, SIZE_MAX);
}

void AdOverlayView::showVideo(std::string_view scenarioId, double seconds) {
  log::info("Ad overlay: sponsored video for \"", scenarioId, "\"");
  raise();
  videoPanel->setActive(true);
  updateCountdown(seconds);
}

void AdOverlayView::updateCountdown(double secondsLeft) {
  // Negated so that NaN counts as over, like zero and less.
  const bool over = !(secondsLeft > 0.0);
  countdownLabel->setActive(!over);
  if (over) {
    countdownTxt->setText(game().localization().get("ad_reward"));
    return;
  }
  // Whole seconds left, rounded up: "1" until the very end.
  const auto whole = static_cast<std::int64_t>(std::ceil(std::min(secondsLeft, 1e9)));
  // 2.1 seconds show "3" and 0.2 show "1"; the cap at 1e9 keeps even an infinite time within the
  // integer's range.
  countdownTxt->setText(std::to_string(whole));
}

void AdOverlayView::hideVideo() {
  videoPanel->setActive(false);
}

void AdOverlayView::showConsent() {
  raise();
  consentDialog->setActive(true);
}

void AdOverlayView::hideConsent() {
  consentDialog->setActive(false);
}

}  // namespace castaway
