#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/reporting/account_service.h"

namespace castaway {

// The game's adapter to an outside account service: sign-in and the
// service's own achievement list. The rest of the game talks only to this
// adapter, which logs each call and hands it to the attached service. Until
// one is attached (none ships with the game) it is NoAccountService: a
// sign-in completes without calling either callback, and achievement calls
// go nowhere. It sits beside the leaderboards, below the profile, so that
// the achievement registry reaches it without the engine.
class TapSDKWrap {
 public:
  using Callback = AccountService::Callback;

  // The adapter of the current game, made on first use.
  static TapSDKWrap& intc();

  // The scene object name the adapter is known by.
  static constexpr std::string_view kObjectName = "TapSDKWrap";

  TapSDKWrap();

  // Replaces the service behind the adapter; null brings back no service.
  void attachService(std::unique_ptr<AccountService> service);
  AccountService& service() { return *service_; }

  void Login(const Callback& success, const Callback& fail);
  void UnlockAchi(std::string_view achiId);
  void IncreaseAchi(std::string_view achiId, int step);

 private:
  std::unique_ptr<AccountService> service_;
};

}  // namespace castaway
