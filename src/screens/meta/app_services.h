#pragma once

#include <functional>
#include <string_view>

namespace castaway {

// The app-services platform's answer to its start-up check.
enum class AppServicesStatus { available, unavailableOther };

std::string_view statusName(AppServicesStatus status);

// Asks the app-services platform to check and repair its dependencies. The
// game ships with no such platform behind it, so the answer is always
// "available"; it comes back on the main thread, before this returns.
void checkAndFixDependencies(const std::function<void(AppServicesStatus)>& answer);

// The title's start-up check: asks, and writes the answer to the log (a
// success line, or an error line naming the status). Nothing waits for it.
void checkAppServices();

}  // namespace castaway
