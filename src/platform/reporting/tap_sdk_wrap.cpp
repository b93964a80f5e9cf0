/*
 * Forwards sign-in and achievement calls to whichever service is attached, after a debug line for
 * each. The constructor and attachService both put a NoAccountService where there would otherwise
 * be no service, so service_ is never null and the forwarding methods use it without a check.
 */
#include "platform/reporting/tap_sdk_wrap.h"

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/reporting/no_account_service.h"

namespace castaway {

TapSDKWrap& TapSDKWrap::intc() {
  return game().get<TapSDKWrap>();
}

TapSDKWrap::TapSDKWrap() : service_(std::make_unique<NoAccountService>()) {}

void TapSDKWrap::attachService(std::unique_ptr<AccountService> service) {
  service_ = service ? std::move(service) : std::make_unique<NoAccountService>();
}

void TapSDKWrap::Login(const Callback& success, const Callback& fail) {
  log::debug("TapSDKWrap: login");
  service_->login(success, fail);
}

void TapSDKWrap::UnlockAchi(std::string_view achiId) {
  log::debug("TapSDKWrap: unlock ", achiId);
  service_->unlockAchievement(achiId);
}

void TapSDKWrap::IncreaseAchi(std::string_view achiId, int step) {
  log::debug("TapSDKWrap: increase ", achiId, " by ", step);
  service_->increaseAchievement(achiId, step);
}

}  // namespace castaway
