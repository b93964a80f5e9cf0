/*
 * Runs a pretend ad through one repeating cycle, driven by tick(). startLoading begins a wait,
 * tick() counts it down and setReady tells the cached listener. showAutoVideo then spends the
 * ready video and fills showing_, whose countdown tick() also runs until it pays the reward.
 * closeVideo empties showing_ and starts the next load. Nothing loads until addAutoLoadPlacements
 * names a placement, and nothing can be shown before initialize.
 */
#include "services/ads/simulated_ad_service.h"

#include <cstdint>

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

namespace {

// Time left below this counts as none: frames of 1/60 s summed to a whole
// second leave a residue of a few ulps: the video would come a frame late,
// and on a clock far from 0 a wake-up asked for that far ahead lands on the
// same moment, so the loop would spin.
constexpr double kDoneWithin = 1e-9;

// The match is exact and case-sensitive, so "EU" or an empty text gives unknown.
AdService::Location parseLocation(std::string_view text) {
  if (text == "eu") return AdService::Location::europeanUnion;
  if (text == "outside") return AdService::Location::outside;
  return AdService::Location::unknown;
}

AdService::Consent parseConsent(std::string_view text) {
  if (text == "personalized") return AdService::Consent::personalized;
  if (text == "nonpersonalized") return AdService::Consent::nonPersonalized;
  return AdService::Consent::undetermined;
}

}  // namespace

SimulatedAdService::Options SimulatedAdService::optionsFromSettings() {
  GameContext& g = game();
  Options o;
  o.loadSeconds = g.settings().adLoadSeconds;
  o.videoSeconds = g.settings().adVideoSeconds;
  o.location = parseLocation(g.settings().userLocation);
  o.consent = parseConsent(g.settings().consentLevel);
  // Read after the settings so that an answer the player gave earlier wins over the configured
  // level.
  const auto stored = readEntryAs<std::int32_t>(g.store(), kConsentEntry);
  // A stored number outside 0 to 2 is never cast to Consent: a 7 leaves the level from the
  // settings.
  if (stored && stored.value() >= 0 && stored.value() <= 2) {
    o.consent = static_cast<Consent>(stored.value());
  }
  return o;
}

// The overlay may be null; each use tests it, and the countdown, reward and close then run without
// a picture.
SimulatedAdService::SimulatedAdService(Options options, AdOverlay* overlay)
    : options_(options), overlay_(overlay) {}

void SimulatedAdService::setChannel(std::string_view channel) {
  log::debug("Ad service channel: ", channel);
}

void SimulatedAdService::getUserLocation(std::function<void(Location)> listener) {
  // The answer comes back at once: the location is a setting here.
  if (listener) listener(options_.location);
}

void SimulatedAdService::initialize(std::string_view appId, std::string_view) {
  initialized_ = true;
  log::info("Simulated ad service started for app ", appId);  // the key is never logged
}

// One listener is held, so subscribing again replaces the earlier one.
void SimulatedAdService::subscribeReward(std::function<void(const CallbackInfo&)> onReward) {
  onReward_ = std::move(onReward);
}

void SimulatedAdService::subscribeClose(std::function<void(const CallbackInfo&)> onClose) {
  onClose_ = std::move(onClose);
}

// Only changes are reported: a listener added when a video is already ready hears nothing until
// that state next changes.
void SimulatedAdService::subscribeCached(std::function<void(bool, bool)> onCached) {
  onCached_ = std::move(onCached);
}

// Only the first id is used. A later call changes the id but does not restart a load that is
// running.
void SimulatedAdService::addAutoLoadPlacements(const std::vector<std::string>& placementIds) {
  if (placementIds.empty()) return;
  placementId_ = placementIds.front();
  startLoading();
}

// showing_ is tested as well as ready_, because naming placements during a video can load the next
// one before this one closes.
bool SimulatedAdService::isAutoVideoReady(std::string_view placementId) {
  return initialized_ && ready_ && !showing_ && placementId == placementId_;
}

void SimulatedAdService::entryAdScenario(std::string_view, std::string_view scenarioId) {
  lastScenario_ = scenarioId;
}

void SimulatedAdService::showAutoVideo(std::string_view placementId, const Extra& extra) {
  if (!isAutoVideoReady(placementId)) return;
  // The cached listener is told before showing_ is filled, so during that call showing() is still
  // false.
  setReady(false);
  showing_ = Showing{CallbackInfo{std::string(placementId), extra}, options_.videoSeconds, false};
  std::string scenario;
  // Without a "Scenario" entry the overlay gets an empty name.
  if (const std::string* s = showing_->info.find("Scenario")) scenario = *s;
  if (overlay_) overlay_->showVideo(scenario, options_.videoSeconds);
}

void SimulatedAdService::showConsentDialog(std::function<void()> onDismiss) {
  // consentDismiss_ also marks the dialog as open, so a missing listener becomes one that does
  // nothing; left empty, answerConsent would ignore the answer.
  consentDismiss_ = onDismiss ? std::move(onDismiss) : [] {};
  if (overlay_) overlay_->showConsent();
}

void SimulatedAdService::showDebugUI() {
  log::info("Simulated ad service: placement ", placementId_, ready_ ? " ready" : " not ready",
            showing_ ? ", showing" : "");
}

void SimulatedAdService::tick(double seconds) {
  if (loadingLeft_) {
    *loadingLeft_ -= seconds;
    if (*loadingLeft_ <= kDoneWithin) {
      // Cleared before the listener runs, since startLoading refuses while a load is still
      // pending.
      loadingLeft_.reset();
      setReady(true);
    }
  }
  // A paid video stays on show with its countdown stopped until closeVideo.
  if (showing_ && !showing_->paid) {
    showing_->secondsLeft -= seconds;
    if (showing_->secondsLeft <= kDoneWithin) {
      showing_->secondsLeft = 0.0;
      // Marked before the listener is called, so a tick from inside it cannot pay twice.
      showing_->paid = true;
      if (overlay_) overlay_->updateCountdown(0.0);
      // Copy: the reward listener may show another video or close this one.
      const CallbackInfo info = showing_->info;
      // The listener may have emptied showing_, so nothing after this call may read it.
      if (onReward_) onReward_(info);
    } else if (overlay_) {
      overlay_->updateCountdown(showing_->secondsLeft);
    }
  }
}

void SimulatedAdService::closeVideo() {
  if (!showing_) return;
  const CallbackInfo info = showing_->info;
  // Emptied before the callbacks, so a second close from inside them does nothing; the info was
  // copied first because this destroys it.
  showing_.reset();
  if (overlay_) overlay_->hideVideo();
  if (onClose_) onClose_(info);
  startLoading();  // the next video loads after each show
}

void SimulatedAdService::answerConsent(bool personalized) {
  if (!consentDismiss_) return;
  options_.consent = personalized ? Consent::personalized : Consent::nonPersonalized;
  const SaveStatus stored =
      game().store().writeEntry(kConsentEntry, static_cast<std::int32_t>(options_.consent), {});
  // A failed write is only logged: the answer still holds while this service lives.
  if (!stored) log::error("Could not store the ad consent: ", stored.error().message());
  if (overlay_) overlay_->hideConsent();
  // Taken out and cleared before the call, so a listener that opens the dialog again does not have
  // its new callback wiped.
  const auto dismiss = std::move(consentDismiss_);
  consentDismiss_ = nullptr;
  dismiss();
}

// Gives the seconds until tick() has something to do, the earlier of the load's end and the
// countdown's next whole second; empty when neither is running.
std::optional<double> SimulatedAdService::nextDue() const {
  std::optional<double> due = loadingLeft_;
  if (showing_ && !showing_->paid) {
    // The countdown redraws each second.
    const double step =
        showing_->secondsLeft - static_cast<double>(static_cast<long long>(showing_->secondsLeft));
    // With 4.25 s left the step is 0.25, landing on 4; with exactly 4 left the fraction is 0, so a
    // full second is asked for.
    const double next = step > kDoneWithin ? step : 1.0;
    if (!due || next < *due) due = next;
  }
  return due;
}

void SimulatedAdService::startLoading() {
  if (placementId_.empty() || ready_ || loadingLeft_) return;
  loadingLeft_ = options_.loadSeconds;
  // A load time of zero or less makes the video ready within this call, without waiting for a
  // tick.
  if (*loadingLeft_ <= 0.0) {
    loadingLeft_.reset();
    setReady(true);
  }
}

void SimulatedAdService::setReady(bool ready) {
  if (ready_ == ready) return;
  // Set before the listener is called, so a query from inside it sees the new state.
  ready_ = ready;
  if (onCached_) onCached_(ready, false);
}

}  // namespace castaway
