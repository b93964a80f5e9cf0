/*
 * Asks the system, through SDL, for its preferred languages, for opening an address and for a
 * message box. The language choice takes only the first locale and maps it to one of four fixed
 * names, with English when the system reports none.
 */
#include "platform/engine/system_services.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace castaway::engine {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::vector<SystemLocale> systemLocales() {
  std::vector<SystemLocale> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return out;
  // SDL ends the array with an entry whose language is null. A country may be null as well, and
  // becomes an empty string.
  for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
    out.push_back(SystemLocale{l->language, l->country != nullptr ? l->country : ""});
  }
  SDL_free(locales);
  return out;
}

// Compares in lower case: "zh" with "TW" gives region "tw" and so the traditional name, as does
// "zh-Hant" without a country. The results are string literals, so the views outlive the
// arguments.
std::string_view languageForLocale(std::string_view language, std::string_view country) {
  // Some systems write the script into the language ("zh-Hant", "zh_Hans").
  const std::string lang = lower(language);
  const std::string region = lower(country);
  if (lang.starts_with("zh")) {
    const bool traditional = lang.find("hant") != std::string::npos || region == "tw" ||
                             region == "hk" || region == "mo" || region == "hant";
    return traditional ? "Chinese (Traditional)" : "Chinese";
  }
  if (lang.starts_with("ja")) return "Japanese";
  return "English";
}

std::string_view systemLanguage() {
  const std::vector<SystemLocale> locales = systemLocales();
  if (locales.empty()) return "English";
  return languageForLocale(locales.front().language, locales.front().country);
}

bool openUrl(std::string_view url, bool reallyOpen) {
  if (!reallyOpen) {
    log::info("open url (not opened in headless mode): ", url);
    return true;
  }
  // SDL needs a null-terminated string, which a string_view does not promise.
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    log::warning("open url failed: ", address, ": ", SDL_GetError());
    return false;
  }
  log::info("open url: ", address);
  return true;
}

void showStartRefusal(std::string_view title, std::string_view text) {
  const std::string heading(title);
  const std::string body(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, heading.c_str(), body.c_str(), nullptr) != 0) {
    log::info("no message box could be shown: ", SDL_GetError());
  }
}

}  // namespace castaway::engine
