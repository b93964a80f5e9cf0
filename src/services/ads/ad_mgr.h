#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "profile/msg_dispatcher.h"
#include "services/ads/ad_service.h"

namespace castaway {

// The game's only contact with the rewarded-video service: starts it, keeps
// the one placement loading, shows a video under a scenario id that names
// the reward, and announces "VIDEO_VIEWED" with that id on its own
// dispatcher when the video paid out. It grants nothing itself.
//
// "VIDEO_CACHED" is announced whenever the service's ready videos change,
// with a std::array<bool, 2> of flags, one per video slot: slot 0 is the
// auto-loaded placement, slot 1 is kept for a second placement (always
// false with one placement). The fate gear screen shows its free button
// while either is set.
class ADMgr {
 public:
  static constexpr std::string_view VIDEO_VIEWED = "VIDEO_VIEWED";
  static constexpr std::string_view VIDEO_CACHED = "VIDEO_CACHED";
  static constexpr std::string_view kChannel = "gp";

  // The ad manager of the current game; its service is attached by the app.
  static ADMgr& instance();

  ADMgr() = default;

  // Attaches the service and starts it (initAD); a manager without a
  // service shows nothing and pays nothing.
  void attachService(std::unique_ptr<AdService> service);
  AdService* service() { return service_.get(); }

  void initAD();
  void showBonusVideo(std::string_view sceneId);
  void OnReward(const AdService::CallbackInfo& info);
  void onClose(const AdService::CallbackInfo& info);
  void loadRewardAd(std::string_view pid);
  void didGetUserLocation(AdService::Location location);
  void ShowDebugUI();
  void showMoreGames() {}

  // Identifiers from the settings.
  const std::string& PID_ALL_IN_ONE() const;
  const std::string& SID_FS() const;
  const std::string& SID_ACH() const;
  const std::string& SID_RFS() const;
  const std::string& SID_FAK() const;

  MsgDispatcher dispatcher;

 private:
  std::unique_ptr<AdService> service_;
  bool started_ = false;
};

}  // namespace castaway
