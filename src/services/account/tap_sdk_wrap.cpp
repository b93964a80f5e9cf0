/*
 * Answers each account request with a debug log line and nothing more.
 */
#include "services/account/tap_sdk_wrap.h"

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

TapSDKWrap& TapSDKWrap::intc() { return game().get<TapSDKWrap>(); }

// Callers must not hold up the game until a callback arrives, since this returns without keeping
// either one.
void TapSDKWrap::Login(const Callback& success, const Callback& fail) {
  // Nothing to sign in to: neither callback is called.
  (void)success;
  (void)fail;
  log::debug("TapSDKWrap: sign-in requested; no account service is connected");
}

void TapSDKWrap::UnlockAchi(std::string_view achiId) {
  log::debug("TapSDKWrap: unlock ", achiId);
}

void TapSDKWrap::IncreaseAchi(std::string_view achiId, int step) {
  log::debug("TapSDKWrap: increase ", achiId, " by ", step);
}

}  // namespace castaway
