#pragma once

#include <string_view>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "services/ads/simulated_ad_service.h"

namespace castaway {

// What the simulated ad service shows, drawn with scene nodes from the
// "adOverlay" layout: a full-screen "sponsored video" with a countdown and a
// close button, and the consent dialog with its two answers. Both block
// presses to everything under them and are raised above every panel when
// they show. The buttons answer the service given to attach().
class AdOverlayView final : public AdOverlay {
 public:
  static constexpr std::string_view kLayout = "adOverlay";

  AdOverlayView(engine::Scene& scene, const engine::LayoutLoad& layout);
  // Lets go of the service, which must not reach a view that is gone.
  ~AdOverlayView() override;
  AdOverlayView(const AdOverlayView&) = delete;
  AdOverlayView& operator=(const AdOverlayView&) = delete;

  // The service the buttons answer; the view becomes its overlay. The
  // service must outlive the view (the ad manager keeps it for the game).
  void attach(SimulatedAdService* service);

  // AdOverlay.
  void showVideo(std::string_view scenarioId, double seconds) override;
  void updateCountdown(double secondsLeft) override;
  void hideVideo() override;
  void showConsent() override;
  void hideConsent() override;

  bool ok() const { return errors_.empty(); }
  const std::vector<engine::LayoutIssue>& errors() const { return errors_; }

  engine::BoundNode videoPanel;
  engine::BoundNode countdownTxt;    // whole seconds left, then the reward notice
  engine::BoundNode countdownLabel;  // "seconds until your reward"
  engine::BoundNode consentDialog;

 private:
  void raise();

  engine::Scene& scene_;
  engine::BoundNode root_;
  SimulatedAdService* service_ = nullptr;
  std::vector<engine::LayoutIssue> errors_;
};

}  // namespace castaway
