#include "platform/reporting/no_account_service.h"

#include "platform/core/log.h"

namespace castaway {

void NoAccountService::login(Callback success, Callback fail) {
  // Nothing to sign in to: neither callback is called.
  (void)success;
  (void)fail;
  log::debug("Account service: sign-in requested; no account service is connected");
}

void NoAccountService::unlockAchievement(std::string_view achiId) {
  (void)achiId;
}

void NoAccountService::increaseAchievement(std::string_view achiId, int step) {
  (void)achiId;
  (void)step;
}

}  // namespace castaway
