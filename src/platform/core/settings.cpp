#include "platform/core/settings.h"

#include <fstream>

namespace castaway {

namespace {

template <class T>
void take(const nlohmann::json& object, const char* key, T& field) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) field = it->template get<std::string>();
  } else {
    if (it->is_number()) field = it->template get<T>();
  }
}

}  // namespace

void Settings::apply(const nlohmann::json& object) {
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) raw[key] = value;
  take(object, "adAppId", adAppId);
  take(object, "adAppKey", adAppKey);
  take(object, "adChannel", adChannel);
  take(object, "placementId", placementId);
  take(object, "scenarioFS", scenarioFS);
  take(object, "scenarioACH", scenarioACH);
  take(object, "scenarioRFS", scenarioRFS);
  take(object, "scenarioFAK", scenarioFAK);
  take(object, "userLocation", userLocation);
  take(object, "consentLevel", consentLevel);
  take(object, "adLoadSeconds", adLoadSeconds);
  take(object, "adVideoSeconds", adVideoSeconds);
  take(object, "leaderboardId", leaderboardId);
  take(object, "leaderboardSurvive", leaderboardSurvive);
  take(object, "leaderboardTrade", leaderboardTrade);
  take(object, "leaderboardCombo", leaderboardCombo);
  take(object, "leaderboardMinDays", leaderboardMinDays);
  take(object, "storePage", storePage);
  take(object, "feedbackMail", feedbackMail);
  take(object, "fatesandPassword", fatesandPassword);
  take(object, "gearPassword", gearPassword);
  take(object, "fontPath", fontPath);
}

bool Settings::applyFile(const std::string& path, std::string* why) {
  std::ifstream in(path);
  if (!in) {
    if (why) *why = "cannot open " + path;
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (why) *why = path + " is not a JSON object";
    return false;
  }
  apply(doc);
  return true;
}

}  // namespace castaway
