/*
 * Fills the settings from JSON in layers: each object applied replaces only the fields it names,
 * and the rest keep their defaults or earlier values. applyFile opens, reads and parses the file,
 * and changes nothing until the text has proved to be a JSON object. It then calls apply, which
 * merges the keys into raw and passes the known ones through take for a type check.
 */
#include "platform/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/json_text.h"
#include "platform/core/regular_file.h"

namespace castaway {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// The kind of a JSON value, for messages.
std::string_view kindOf(const nlohmann::json& value) {
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "true or false";
  if (value.is_number()) return "a number";
  if (value.is_null()) return "null";
  if (value.is_array()) return "a list";
  return "an object";
}

// Takes one key when it has the field's type; otherwise the field keeps its
// value and a warning names the key and the type it needs (never the value:
// some are passwords).
template <class T>
void take(const nlohmann::json& object, const char* key, T& field,
          std::vector<std::string>& warnings) {
  // An absent key is no error and gives no warning; this is what lets a later file name just a few
  // keys.
  const auto it = object.find(key);
  if (it == object.end()) return;
  // Chosen at compile time, since assigning a text to a double would not compile. Every other
  // field type lands in the number branch, so a bool field would need a branch of its own.
  if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) {
      field = it->template get<std::string>();
      return;
    }
    warnings.push_back(std::string("\"") + key + "\" must be a text, not " +
                       std::string(kindOf(*it)) + "; it keeps its earlier value");
  } else {
    // For adLoadSeconds, 4 is stored as 4.0, while "4" in quotes is a text and leaves the field
    // alone with a warning.
    if (it->is_number()) {
      field = it->template get<T>();
      return;
    }
    warnings.push_back(std::string("\"") + key + "\" must be a number, not " +
                       std::string(kindOf(*it)) + "; it keeps its earlier value");
  }
}

}  // namespace

void Settings::apply(const nlohmann::json& object) {
  std::vector<std::string> ignored;
  apply(object, ignored);
}

void Settings::apply(const nlohmann::json& object, std::vector<std::string>& warnings) {
  // Anything but an object is passed over without a warning; applyFile tests for this first so
  // that it can give a reason.
  if (!object.is_object()) return;
  // The merge goes one level deep: a nested object replaces the earlier one whole. Values of the
  // wrong type are stored here too, so raw can differ from the field of the same key.
  for (const auto& [key, value] : object.items()) raw[key] = value;
  // Null is a wrong type as well, so it does not clear a field; an empty text does.
  take(object, "adAppId", adAppId, warnings);
  take(object, "adAppKey", adAppKey, warnings);
  take(object, "adChannel", adChannel, warnings);
  take(object, "placementId", placementId, warnings);
  take(object, "scenarioFS", scenarioFS, warnings);
  take(object, "scenarioACH", scenarioACH, warnings);
  take(object, "scenarioRFS", scenarioRFS, warnings);
  take(object, "scenarioFAK", scenarioFAK, warnings);
  take(object, "userLocation", userLocation, warnings);
  take(object, "consentLevel", consentLevel, warnings);
  take(object, "adLoadSeconds", adLoadSeconds, warnings);
  take(object, "adVideoSeconds", adVideoSeconds, warnings);
  take(object, "leaderboardId", leaderboardId, warnings);
  take(object, "leaderboardSurvive", leaderboardSurvive, warnings);
  take(object, "leaderboardTrade", leaderboardTrade, warnings);
  take(object, "leaderboardCombo", leaderboardCombo, warnings);
  take(object, "leaderboardMinDays", leaderboardMinDays, warnings);
  take(object, "storePage", storePage, warnings);
  take(object, "moreGamesPage", moreGamesPage, warnings);
  take(object, "feedbackMail", feedbackMail, warnings);
  take(object, "website", website, warnings);
  take(object, "fatesandPassword", fatesandPassword, warnings);
  take(object, "gearPassword", gearPassword, warnings);
  take(object, "fontPath", fontPath, warnings);
}

bool Settings::applyFile(const std::string& path, std::string* why,
                         std::vector<std::string>* warnings) {
  // Never waits on a named pipe or a device given in the file's place.
  const files::Opened opened = files::openRegular(path, O_RDONLY, files::Links::follow);
  if (!opened.ok()) {
    if (why) {
      *why = opened.error == ENOENT || opened.error == EACCES
                 ? "cannot open " + path + ": " + std::strerror(opened.error)
                 : opened.why;
    }
    return false;
  }
  std::string text;
  // The descriptor is closed before the result is looked at, so both outcomes release it, and the
  // error is already held in readError.
  const int readError = files::readAll(opened.fd, text, kMaxSettingsBytes);
  ::close(opened.fd);
  if (readError != 0) {
    if (why) *why = "cannot read " + path + ": " + std::strerror(readError);
    return false;
  }
  const JsonText doc = parseJsonText(text);
  if (!doc.ok()) {
    if (why) *why = path + ": " + doc.error;
    return false;
  }
  // A text such as [1] is valid JSON and gets this far; the reason then says it holds a list.
  if (!doc.value.is_object()) {
    if (why)
      *why = path + " is not a JSON object (it holds " + std::string(kindOf(doc.value)) + ")";
    return false;
  }
  // Collected apart from the caller's list, so the path is put only before this file's warnings
  // and not before those already there.
  std::vector<std::string> found;
  apply(doc.value, found);
  for (std::string& w : found) w = path + ": " + w;
  if (warnings != nullptr) {
    warnings->insert(warnings->end(), found.begin(), found.end());
  }
  // Keys of the wrong type do not make the file fail; they show up only as warnings.
  return true;
}

std::string Settings::missingPasswords() const {
  std::string missing;
  // The pairs hold pointers, so the passwords are not copied. With both empty the result is
  // "fatesandPassword", "gearPassword", quotes included.
  for (const auto& [key, value] : {std::pair{"fatesandPassword", &fatesandPassword},
                                   std::pair{"gearPassword", &gearPassword}}) {
    if (!value->empty()) continue;
    if (!missing.empty()) missing += ", ";
    missing += std::string("\"") + key + "\"";
  }
  return missing;
}

}  // namespace castaway
