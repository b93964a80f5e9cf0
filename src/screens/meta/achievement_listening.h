#pragma once

#include <functional>
#include <string>

namespace castaway {

// The achievement registry's two announcements, a completion (with the
// achievement id) and a collected reward (with the reward number), as the
// achievement screens hear them. The only place of the screens that knows
// how the registry takes its listeners: attached when made, detached when
// it goes, so a screen that dies is never called.
class AchievementListening {
 public:
  using OnUnlock = std::function<void(const std::string& id)>;
  using OnBonus = std::function<void(int rewardNumber)>;

  // `owner` keys both listeners; one owner listens once to each list.
  AchievementListening(const void* owner, OnUnlock onUnlock, OnBonus onBonus);
  ~AchievementListening();
  AchievementListening(const AchievementListening&) = delete;
  AchievementListening& operator=(const AchievementListening&) = delete;

 private:
  const void* owner_;
};

}  // namespace castaway
