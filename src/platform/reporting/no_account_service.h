#pragma once

#include "platform/reporting/account_service.h"

namespace castaway {

// No account service: every operation returns at once without effect, and
// a sign-in never reports success or failure.
class NoAccountService final : public AccountService {
 public:
  void login(Callback success, Callback fail) override;
  void unlockAchievement(std::string_view achiId) override;
  void increaseAchievement(std::string_view achiId, int step) override;
};

}  // namespace castaway
