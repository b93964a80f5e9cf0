#pragma once

#include <functional>
#include <string_view>

namespace castaway {

// An outside account service as the game's account adapter (TapSDKWrap)
// uses it: player sign-in and the service's own achievement list. A real
// service plugs in behind this interface; the game ships with none
// (NoAccountService). Answers are delivered on the main thread.
class AccountService {
 public:
  using Callback = std::function<void()>;

  virtual ~AccountService() = default;

  // Starts a sign-in; the service calls one of the two callbacks when it is
  // over, or neither when it never completes.
  virtual void login(Callback success, Callback fail) = 0;
  // Marks an achievement of the service's list complete.
  virtual void unlockAchievement(std::string_view achiId) = 0;
  // Moves an achievement of the service's list on by a positive step.
  virtual void increaseAchievement(std::string_view achiId, int step) = 0;
};

}  // namespace castaway
