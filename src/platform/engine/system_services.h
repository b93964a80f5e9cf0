#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace castaway::engine {

// The device's languages, most preferred first, as ISO codes ("zh", "TW").
struct SystemLocale {
  std::string language;
  std::string country;
};
std::vector<SystemLocale> systemLocales();

// The game language for a system locale: Chinese (Simplified or unmarked)
// is "Chinese", Chinese of Taiwan, Hong Kong or Macau (or marked "Hant") is
// "Chinese (Traditional)", Japanese is "Japanese", anything else "English".
std::string_view languageForLocale(std::string_view language, std::string_view country);
// The game language for the device's most preferred locale.
std::string_view systemLanguage();

// Opens an outside address (web page, store page, mail link) in the system's
// handler. When `reallyOpen` is false (headless runs) it is only logged.
// Returns false when the system could not open it.
bool openUrl(std::string_view url, bool reallyOpen);

// Tells a player who started the game from a window (an icon, not a
// terminal) why it does not start, in a system message box. Needs no
// window of the game; does nothing where no box can be shown.
void showStartRefusal(std::string_view title, std::string_view text);

}  // namespace castaway::engine
