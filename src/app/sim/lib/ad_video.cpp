/*
 * Plays a rewarded video for the simulator without real waiting. The constructor gives empty ad
 * names a value, hands a simulated service to the ad manager and listens for its viewed message.
 * watch() then moves the service's clock from one due event to the next until that message sets
 * rewarded_ or nothing more can come.
 */
#include "app/sim/lib/ad_video.h"

#include <any>
#include <memory>
#include <string>

#include "platform/context/game_context.h"
#include "profile/msg_dispatcher.h"
#include "services/ads/ad_mgr.h"
#include "services/ads/simulated_ad_service.h"

namespace castaway::sim {

namespace {

// A video not ready after this many waits for the service is not coming.
constexpr int kMaxWaits = 1000;

// A game in memory has the settings' defaults, without the placement and
// scenario names of the shipped settings: the simulator names its own.
void nameVideos(Settings& s) {
  const auto name = [](std::string& id, const char* fallback) {
    if (id.empty()) id = fallback;
  };
  name(s.placementId, "simplacement");
  name(s.scenarioFS, "simfatesand");
  name(s.scenarioACH, "simachievement");
  name(s.scenarioRFS, "simrefresh");
  name(s.scenarioFAK, "simfirstaidkit");
}

}  // namespace

AdVideo::AdVideo() {
  nameVideos(game().settings());
  auto service =
      std::make_unique<SimulatedAdService>(SimulatedAdService::optionsFromSettings(), nullptr);
  // Taken before the move below, which empties `service` and gives ownership to the ad manager.
  service_ = service.get();
  ADMgr& ads = ADMgr::instance();
  ads.attachService(std::move(service));
  ads.dispatcher.addListener(ADMgr::VIDEO_VIEWED, Function::bind(this, &AdVideo::viewed));
}

AdVideo::~AdVideo() {
  // Names the same method and object as the constructor did, so no call reaches a destroyed
  // watcher.
  ADMgr::instance().dispatcher.removeListener(ADMgr::VIDEO_VIEWED,
                                              Function::bind(this, &AdVideo::viewed));
}

void AdVideo::viewed(Message& message) {
  // The pointer form of any_cast gives null for other data instead of throwing.
  const std::string* scenario = std::any_cast<std::string>(&message.data);
  if (scenario != nullptr && *scenario == expected_) rewarded_ = true;
}

bool AdVideo::watch(std::string_view scenario) {
  ADMgr& ads = ADMgr::instance();
  for (int wait = 0; wait < kMaxWaits && !service_->isAutoVideoReady(ads.PID_ALL_IN_ONE());
       ++wait) {
    const std::optional<double> due = service_->nextDue();
    if (!due) return false;
    service_->tick(*due);
  }
  // Set before the video is shown, because viewed() compares with it.
  expected_ = scenario;
  rewarded_ = false;
  ads.showBonusVideo(scenario);
  for (int wait = 0; wait < kMaxWaits && service_->showing() && !rewarded_; ++wait) {
    const std::optional<double> due = service_->nextDue();
    if (!due) break;
    service_->tick(*due);
  }
  // Reached with or without a reward.
  service_->closeVideo();
  return rewarded_;
}

}  // namespace castaway::sim
