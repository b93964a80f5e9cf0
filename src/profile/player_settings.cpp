/*
 * Loads the player's choices when the game's settings object is built, and writes each one back as
 * it changes. A missing or unreadable entry leaves the member at its start value, so those values
 * serve as the defaults. Setters change memory before they store, so a refused write still holds
 * for the session. Reduced motion also drives the motion scale, on load as well as on change.
 */
#include "profile/player_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/loc/localization.h"
#include "platform/time/motion_scale.h"
#include "profile/profile_entries.h"

namespace castaway {

namespace {

bool spoken(std::string_view language) {
  return std::find(Localization::kLanguages.begin(), Localization::kLanguages.end(), language) !=
         Localization::kLanguages.end();
}

// A stored volume as the players take it: within [0, 1]; not a number is
// damage and leaves the default.
float volumeOr(float stored, float fallback) {
  // NaN fails both comparisons inside std::clamp and would come through it, so it is tested first.
  // A stored 1.7 becomes 1, and -0.2 becomes 0.
  return std::isnan(stored) ? fallback : std::clamp(stored, 0.0f, 1.0f);
}

}  // namespace

PlayerSettings& PlayerSettings::instance() {
  return game().get<PlayerSettings>();
}

PlayerSettings::PlayerSettings() {
  load();
}

void PlayerSettings::load() {
  std::string language;
  if (loadProfileEntry(kLanguage, {}, "settings", language)) {
    if (spoken(language)) {
      language_ = language;
    } else {
      // language_ stays empty here, and the stored entry is left as it is.
      log::warning("Settings: the stored language \"", language,
                   "\" is not one the game speaks; using the system's");
    }
  }
  float volume = 1.0f;
  if (loadProfileEntry(kMusicVolume, {}, "settings", volume)) musicVolume_ = volumeOr(volume, 1.0f);
  volume = 1.0f;
  if (loadProfileEntry(kEffectsVolume, {}, "settings", volume)) {
    effectsVolume_ = volumeOr(volume, 1.0f);
  }
  bool reduce = false;
  if (loadProfileEntry(kReduceMotion, {}, "settings", reduce)) reduceMotion_ = reduce;
  // Outside the if, so the motion scale is set even when nothing was stored.
  setReducedMotion(reduceMotion_);
  bool vibrate = true;
  if (loadProfileEntry(kVibrate, {}, "settings", vibrate)) vibrate_ = vibrate;
  bool seen = false;
  if (loadProfileEntry(kCoachMarksSeen, {}, "settings", seen)) coachMarksSeen_ = seen;
  bool warned = false;
  if (loadProfileEntry(kDangerWarned, {}, "settings", warned)) dangerWarned_ = warned;
}

bool PlayerSettings::setLanguage(std::string_view language) {
  // Checked before anything changes: a refusal keeps the earlier choice in memory and in the
  // store.
  if (!spoken(language)) {
    log::warning("Settings: \"", language, "\" is not a language the game speaks");
    return false;
  }
  language_ = std::string(language);
  storeProfileEntry(kLanguage, language_);
  return true;
}

void PlayerSettings::setMusicVolume(float volume) {
  if (std::isnan(volume)) return;
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  storeProfileEntry(kMusicVolume, musicVolume_);
}

void PlayerSettings::setEffectsVolume(float volume) {
  if (std::isnan(volume)) return;
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  storeProfileEntry(kEffectsVolume, effectsVolume_);
}

void PlayerSettings::setVibrate(bool vibrate) {
  vibrate_ = vibrate;
  storeProfileEntry(kVibrate, vibrate);
}

bool PlayerSettings::coachMarksDue(bool newProfile) const {
  // A stored false gives true even for a returning player; newProfile counts only when the
  // optional is empty.
  return coachMarksSeen_ ? !*coachMarksSeen_ : newProfile;
}

void PlayerSettings::setCoachMarksSeen(bool seen) {
  coachMarksSeen_ = seen;
  storeProfileEntry(kCoachMarksSeen, seen);
}

void PlayerSettings::setDangerWarned() {
  // Nothing here sets this back to false, so repeated calls are harmless.
  dangerWarned_ = true;
  storeProfileEntry(kDangerWarned, true);
}

void PlayerSettings::setReduceMotion(bool reduce) {
  reduceMotion_ = reduce;
  setReducedMotion(reduce);
  storeProfileEntry(kReduceMotion, reduce);
}

}  // namespace castaway
