#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace castaway {

// Identifiers of outside services, outside addresses and the two save
// passwords. They come from the shipped "assets/settings.json", overridden
// key by key by a file given with --settings or CASTAWAY_SETTINGS. Nothing
// here is compiled into the game, and no password is ever logged.
struct Settings {
  // Rewarded advertising.
  std::string adAppId;
  std::string adAppKey;
  std::string adChannel = "gp";
  std::string placementId;               // PID_ALL_IN_ONE
  std::string scenarioFS;                // SID_FS: free fatesand
  std::string scenarioACH;               // SID_ACH: enlarged achievement reward
  std::string scenarioRFS;               // SID_RFS: market refresh
  std::string scenarioFAK;               // SID_FAK: first-aid kit
  std::string userLocation = "unknown";  // "eu", "outside" or "unknown"
  std::string consentLevel = "unknown";  // "personalized", "nonpersonalized" or "unknown"
  double adLoadSeconds = 3.0;
  double adVideoSeconds = 5.0;

  // Leaderboards: every record goes to the one board; the per-record ids
  // name the record being reported.
  std::string leaderboardId;
  std::string leaderboardSurvive;
  std::string leaderboardTrade;
  std::string leaderboardCombo;
  std::string leaderboardMinDays;

  // Outside addresses; a button whose address is left empty is hidden.
  std::string storePage;
  std::string moreGamesPage;
  std::string feedbackMail;
  std::string website;  // the site's root, filled into the term "website2"

  // Save passwords (23 and 13 characters).
  std::string fatesandPassword;
  std::string gearPassword;

  // Optional font file; empty means the system font found through fontconfig.
  std::string fontPath;

  // Everything that was read, for keys that later parts of the game add.
  nlohmann::json raw = nlohmann::json::object();

  // Applies the keys of a JSON object; unknown keys stay in `raw`. A known
  // key of the wrong type keeps the field as it was and adds a warning that
  // names the key and the type it needs.
  void apply(const nlohmann::json& object);
  void apply(const nlohmann::json& object, std::vector<std::string>& warnings);

  // Reads a settings file and applies it. Returns false with a reason when
  // the file is missing, not JSON (the reason says what and where: a number
  // that overflows, a syntax error) or not a JSON object; the settings then
  // stay as they were. Keys of the wrong type go to `warnings`, each line
  // starting with the file's path.
  bool applyFile(const std::string& path, std::string* why = nullptr,
                 std::vector<std::string>* warnings = nullptr);

  // The settings the game cannot start without: the two save passwords.
  // Empty when both are there, else which are missing.
  std::string missingPasswords() const;
};

}  // namespace castaway
