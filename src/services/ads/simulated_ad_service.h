#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/ads/ad_service.h"

namespace castaway {

// What the simulated service shows on screen: a full-screen "sponsored
// video" with a countdown and a close button, and the consent dialog. The
// engine draws these; tests use a recording stand-in.
class AdOverlay {
 public:
  virtual ~AdOverlay() = default;
  virtual void showVideo(std::string_view scenarioId, double seconds) = 0;
  virtual void updateCountdown(double secondsLeft) = 0;
  virtual void hideVideo() = 0;
  virtual void showConsent() = 0;
  virtual void hideConsent() = 0;
};

// Our own stand-in for an ad network, so every reward path can be played:
// a video becomes ready `loadSeconds` after loading starts; showing it runs a
// countdown of `videoSeconds`; reaching the end pays the reward, closing
// before the end pays nothing; a new video loads after each show. The user
// location comes from the settings; the consent level from the settings
// until the player answers the dialog, and that answer is kept in the save
// store. Time moves only through tick(), on the game's frame clock.
class SimulatedAdService final : public AdService {
 public:
  struct Options {
    double loadSeconds = 3.0;
    double videoSeconds = 5.0;
    Location location = Location::outside;
    Consent consent = Consent::undetermined;
  };

  static constexpr std::string_view kConsentEntry = "adConsent";

  // Options from the game's settings (and a stored consent answer).
  static Options optionsFromSettings();

  SimulatedAdService(Options options, AdOverlay* overlay);

  // AdService.
  void setChannel(std::string_view channel) override;
  void getUserLocation(std::function<void(Location)> listener) override;
  void initialize(std::string_view appId, std::string_view appKey) override;
  void subscribeReward(std::function<void(const CallbackInfo&)> onReward) override;
  void subscribeClose(std::function<void(const CallbackInfo&)> onClose) override;
  void subscribeCached(std::function<void(bool, bool)> onCached) override;
  void addAutoLoadPlacements(const std::vector<std::string>& placementIds) override;
  bool isAutoVideoReady(std::string_view placementId) override;
  void entryAdScenario(std::string_view placementId, std::string_view scenarioId) override;
  void showAutoVideo(std::string_view placementId, const Extra& extra) override;
  Consent consentLevel() override { return options_.consent; }
  void showConsentDialog(std::function<void()> onDismiss) override;
  void showDebugUI() override;
  // Time moves only here, on the game's frame clock.
  void tick(double seconds) override;
  std::optional<double> nextDue() const override;

  // The overlay's close button: ends the video, paid or not.
  void closeVideo();
  // The consent dialog's answer.
  void answerConsent(bool personalized);

  void setOverlay(AdOverlay* overlay) { overlay_ = overlay; }
  bool showing() const { return showing_.has_value(); }
  bool consentShowing() const { return static_cast<bool>(consentDismiss_); }
  const std::string& lastScenarioEntered() const { return lastScenario_; }

 private:
  struct Showing {
    CallbackInfo info;
    double secondsLeft = 0.0;
    bool paid = false;
  };

  void startLoading();
  void setReady(bool ready);

  Options options_;
  AdOverlay* overlay_;
  bool initialized_ = false;
  std::string placementId_;
  std::optional<double> loadingLeft_;
  bool ready_ = false;
  std::optional<Showing> showing_;
  std::string lastScenario_;
  std::function<void(const CallbackInfo&)> onReward_;
  std::function<void(const CallbackInfo&)> onClose_;
  std::function<void(bool, bool)> onCached_;
  std::function<void()> consentDismiss_;
};

}  // namespace castaway
