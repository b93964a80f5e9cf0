/*
 * Answers the start-up dependency check at once through a callback and logs the result, with
 * statusName supplying the wording for an error.
 */
#include "screens/meta/app_services.h"

#include "platform/core/log.h"

namespace castaway {

std::string_view statusName(AppServicesStatus status) {
  switch (status) {
    case AppServicesStatus::available:
      return "available";
    case AppServicesStatus::unavailableOther:
      return "unavailable";
  }
  // Reached only by a value outside the enumerators, such as a cast from 2.
  return "unknown";
}

void checkAndFixDependencies(const std::function<void(AppServicesStatus)>& answer) {
  if (answer) answer(AppServicesStatus::available);
}

void checkAppServices() {
  checkAndFixDependencies([](AppServicesStatus status) {
    if (status == AppServicesStatus::available) {
      log::info("App services: dependencies available; using the default app");
    } else {
      log::error("App services: could not resolve all dependencies: ", statusName(status));
    }
  });
}

}  // namespace castaway
