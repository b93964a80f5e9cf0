/*
 * Passes the game's video requests to the ad service and turns the service's notices into messages
 * on the dispatcher. attachService leads to initAD, which configures the service and subscribes to
 * its notices. The scenario id given to showBonusVideo travels as extra data and comes back in
 * OnReward. Without a service, requests do nothing.
 */
#include "services/ads/ad_mgr.h"

#include <array>

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

ADMgr& ADMgr::instance() {
  return game().get<ADMgr>();
}

void ADMgr::attachService(std::unique_ptr<AdService> service) {
  service_ = std::move(service);
  // A replacement service has none of the set-up yet, so initAD must be allowed to run again.
  started_ = false;
  initAD();
}

void ADMgr::initAD() {
  if (!service_ || started_) return;
  started_ = true;
  const Settings& s = game().settings();
  service_->setChannel(kChannel);
  service_->getUserLocation([this](AdService::Location l) { didGetUserLocation(l); });
  service_->initialize(s.adAppId, s.adAppKey);
  loadRewardAd(PID_ALL_IN_ONE());
  // The callbacks capture this. service_ is declared after dispatcher and so is destroyed first,
  // before the dispatcher they use.
  service_->subscribeReward([this](const AdService::CallbackInfo& info) { OnReward(info); });
  service_->subscribeClose([this](const AdService::CallbackInfo& info) { onClose(info); });
  service_->subscribeCached([this](bool slot0, bool slot1) {
    dispatcher.dispatch(
        Message(std::string(VIDEO_CACHED), this, std::array<bool, 2>{slot0, slot1}));
  });
  // Comes after the subscriptions, so a video that becomes ready at once is still announced.
  service_->addAutoLoadPlacements({PID_ALL_IN_ONE()});
}

void ADMgr::showBonusVideo(std::string_view sceneId) {
  // Returns silently when no video is ready: no message follows, so a caller must not wait for
  // one.
  if (!service_ || !service_->isAutoVideoReady(PID_ALL_IN_ONE())) return;
  service_->entryAdScenario(PID_ALL_IN_ONE(), sceneId);
  service_->showAutoVideo(PID_ALL_IN_ONE(), {{"Scenario", std::string(sceneId)}});
}

void ADMgr::OnReward(const AdService::CallbackInfo& info) {
  log::info("Developer onReward------");
  // The key must match the one showBonusVideo passes. Without it the message still goes out, with
  // empty text.
  const std::string* scenario = info.find("Scenario");
  dispatcher.dispatch(
      Message(std::string(VIDEO_VIEWED), this, scenario != nullptr ? *scenario : std::string()));
}

void ADMgr::onClose(const AdService::CallbackInfo&) {
  loadRewardAd(PID_ALL_IN_ONE());
}

// Only logs; loading is left to the placements given to addAutoLoadPlacements.
void ADMgr::loadRewardAd(std::string_view) {
  log::info("disable this then use auto load reward video.");
}

void ADMgr::didGetUserLocation(AdService::Location location) {
  log::info("Developer callback didGetUserLocation(): ", static_cast<int>(location));
  if (!service_) return;
  // Asks only while the consent level is undetermined, so a choice already made is not asked for
  // again.
  if (location == AdService::Location::europeanUnion &&
      service_->consentLevel() == AdService::Consent::undetermined) {
    service_->showConsentDialog([] {});
  }
}

void ADMgr::ShowDebugUI() {
  if (service_) service_->showDebugUI();
}

const std::string& ADMgr::PID_ALL_IN_ONE() const {
  return game().settings().placementId;
}
const std::string& ADMgr::SID_FS() const {
  return game().settings().scenarioFS;
}
const std::string& ADMgr::SID_ACH() const {
  return game().settings().scenarioACH;
}
const std::string& ADMgr::SID_RFS() const {
  return game().settings().scenarioRFS;
}
const std::string& ADMgr::SID_FAK() const {
  return game().settings().scenarioFAK;
}

}  // namespace castaway
