#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace castaway {

// The player's own settings, chosen on the title's settings panel and kept
// in the profile for the next start: the language, the music and effects
// volumes, reduced motion and vibration. The defaults change nothing: the
// system's language, both volumes full, every movement at its designed
// length, and a pulse on a draw, a death and a rescue.
// Muting is not one of them: the title's sound toggle starts unmuted at
// every start.
//
// One per game, loaded from the store when first reached. Each change is
// stored at once; a stored value that cannot be read keeps its default, is
// kept aside and is recorded for the title screen, as every profile entry.
class PlayerSettings {
 public:
  // Stored entry keys.
  static constexpr std::string_view kLanguage = "settingLanguage";
  static constexpr std::string_view kMusicVolume = "settingMusicVolume";
  static constexpr std::string_view kEffectsVolume = "settingEffectsVolume";
  static constexpr std::string_view kReduceMotion = "settingReduceMotion";
  static constexpr std::string_view kVibrate = "settingVibrate";
  // Whether this profile has been through the first run's coach marks.
  static constexpr std::string_view kCoachMarksSeen = "coachMarksSeen";
  // Whether this profile has been told once that a crazed mind dies of an SSR.
  static constexpr std::string_view kDangerWarned = "dangerWarned";

  static PlayerSettings& instance();

  PlayerSettings();

  // The chosen language, one of the four the game speaks; empty when the
  // player has not chosen one (the system's language is used).
  const std::string& language() const { return language_; }
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  bool reduceMotion() const { return reduceMotion_; }
  bool vibrate() const { return vibrate_; }

  // Each stores the new value. A language the game does not speak is
  // refused (false) and logged; volumes are kept within [0, 1], and a
  // volume that is not a number is ignored.
  bool setLanguage(std::string_view language);
  void setMusicVolume(float volume);
  void setEffectsVolume(float volume);
  // Also sets the game's motion scale.
  void setReduceMotion(bool reduce);
  void setVibrate(bool vibrate);

  // The first run's coach marks: due until the profile has seen them to
  // their end or skipped them, and then never again. A stored answer
  // decides; without one (never stored, or stored and unreadable, which is
  // kept aside and told as any damaged entry) they are due only for a new
  // profile, one without a fatesand file when it loaded: a returning
  // player, from before the marks or with a damaged entry, is not shown
  // them at every start.
  bool coachMarksDue(bool newProfile) const;
  // Stores the answer: false when they start (so a new player who leaves
  // halfway sees them again next time), true once seen or skipped.
  void setCoachMarksSeen(bool seen);

  // The warning of a crazed mind's fatal SSR: given once in a profile, the
  // first time the danger stands (an unreadable stored answer warns again).
  bool dangerWarningDue() const { return !dangerWarned_; }
  void setDangerWarned();

 private:
  void load();

  std::string language_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool reduceMotion_ = false;
  bool vibrate_ = true;
  std::optional<bool> coachMarksSeen_;
  bool dangerWarned_ = false;
};

}  // namespace castaway
