#pragma once

#include <string_view>

#include "app/sim/lib/run_loop.h"

namespace castaway {
class SimulatedAdService;
struct Message;
}  // namespace castaway

namespace castaway::sim {

// Rewarded videos watched to their end through the game's own ad manager
// and the simulated ad service, attached to the current game: the video
// loads, plays its countdown and pays out, and the reward is what the ad
// manager announces. Time passes only on the service's own clock, at once.
class AdVideo final : public VideoWatcher {
 public:
  AdVideo();
  ~AdVideo() override;
  AdVideo(const AdVideo&) = delete;
  AdVideo& operator=(const AdVideo&) = delete;

  bool watch(std::string_view scenario) override;

 private:
  void viewed(Message& message);

  SimulatedAdService* service_ = nullptr;
  std::string_view expected_;
  bool rewarded_ = false;
};

}  // namespace castaway::sim
