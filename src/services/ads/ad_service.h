#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace castaway {

// The rewarded-video advertising service, as the ad manager uses it. A real
// ad network plugs in behind this interface; the game ships with a simulated
// one. Notices are delivered on the main thread.
class AdService {
 public:
  // Extra data passed with a show, handed back with its reward notice.
  using Extra = std::vector<std::pair<std::string, std::string>>;
  struct CallbackInfo {
    std::string placementId;
    Extra extra;
    const std::string* find(std::string_view key) const {
      for (const auto& [k, v] : extra) {
        if (k == key) return &v;
      }
      return nullptr;
    }
  };

  // Location codes and consent levels as this service spells them.
  enum class Location { unknown, europeanUnion, outside };
  enum class Consent { undetermined, personalized, nonPersonalized };

  virtual ~AdService() = default;

  virtual void setChannel(std::string_view channel) = 0;
  virtual void getUserLocation(std::function<void(Location)> listener) = 0;
  virtual void initialize(std::string_view appId, std::string_view appKey) = 0;
  virtual void subscribeReward(std::function<void(const CallbackInfo&)> onReward) = 0;
  virtual void subscribeClose(std::function<void(const CallbackInfo&)> onClose) = 0;
  virtual void addAutoLoadPlacements(const std::vector<std::string>& placementIds) = 0;
  virtual bool isAutoVideoReady(std::string_view placementId) = 0;
  virtual void entryAdScenario(std::string_view placementId, std::string_view scenarioId) = 0;
  virtual void showAutoVideo(std::string_view placementId, const Extra& extra) = 0;
  virtual Consent consentLevel() = 0;
  virtual void showConsentDialog(std::function<void()> onDismiss) = 0;
  virtual void showDebugUI() = 0;

  // Told whenever the number of ready videos of a placement changes, so the
  // ad manager can announce it. One flag per video slot.
  virtual void subscribeCached(std::function<void(bool slot0, bool slot1)> onCached) = 0;

  // The game's frame clock, on the main thread: moves the service on by
  // `seconds`. The simulated service runs its loading and countdowns on it;
  // a real network's adapter would hand over its queued notices here.
  virtual void tick(double seconds) = 0;
  // Seconds until the service next has something to do, so that the main
  // loop wakes for it; nullopt when nothing is pending.
  virtual std::optional<double> nextDue() const = 0;
};

}  // namespace castaway
