/*
 * Links the title's settings widgets to PlayerSettings, the sound players and the localization.
 * bind() must come first, as it finds the widgets and registers the handlers; refresh() then
 * copies the stored values onto them. A user's change runs the other way: handler, stored setting,
 * then immediate effect, except for a language, which is stored after the switch has worked. The
 * two static functions need no panel: one restores the sound levels, the other retranslates a
 * scene.
 */
#include "screens/meta/settings_panel.h"

#include <string>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/engine/press.h"
#include "platform/engine/slider.h"
#include "profile/player_settings.h"
#include "services/sound_mgr.h"
#include "services/vibration.h"

namespace castaway {

namespace {

// The language a language toggle stands for, from its layout props.
std::string languageOf(const engine::Node& toggle) {
  const nlohmann::json& props = toggle.props();
  if (props.is_object() && props.contains("language") && props["language"].is_string()) {
    return props["language"].get<std::string>();
  }
  // Missing props, a missing key or a non-string value all end here, and bind() takes the empty
  // string as "not a language toggle".
  return {};
}

}  // namespace

SettingsPanel::SettingsPanel(engine::Scene& scene) : scene_(scene) {}

void SettingsPanel::bind(engine::LayoutBinder& binder) {
  binder.bind(settingsPanel, "settingsPanel");
  binder.bind(musicSlider, "settingsPanel/body/musicVolume", engine::Need::slider);
  binder.bind(effectsSlider, "settingsPanel/body/effectsVolume", engine::Need::slider);
  binder.bind(reduceMotionToggle, "settingsPanel/body/reduceMotion", engine::Need::toggle);
  binder.bind(vibrateToggle, "settingsPanel/body/vibrate", engine::Need::toggle);
  // The language toggles: the body's toggles whose props name a language.
  languageToggles.clear();
  for (const engine::Node* child : binder.bound("settingsPanel/body")->children()) {
    if (child->toggle() != nullptr && !languageOf(*child).empty()) {
      languageToggles.emplace_back(scene_, child->id());
    }
  }
  binder.handler("chooseLanguage", [this](const engine::HandlerCall& call) {
    const engine::Node* toggle = scene_.find(call.sender);
    // Acts on a toggle being switched on, so one that goes off does not choose its own language.
    if (call.value && toggle != nullptr) chooseLanguage(languageOf(*toggle));
  });
  binder.handler("musicVolume",
                 [this](const engine::HandlerCall& call) { musicVolume(call.amount); });
  binder.handler("effectsVolume",
                 [this](const engine::HandlerCall& call) { effectsVolume(call.amount); });
  binder.handler("reduceMotion",
                 [this](const engine::HandlerCall& call) { reduceMotion(call.value); });
  binder.handler("vibrate", [this](const engine::HandlerCall& call) { vibrate(call.value); });
}

void SettingsPanel::refresh() {
  const PlayerSettings& settings = PlayerSettings::instance();
  const std::string_view current = game().localization().language();
  for (const engine::BoundNode& toggle : languageToggles) {
    // The final false sets the widget without calling its handler; otherwise filling the panel
    // would store the settings again and could buzz through vibrate().
    engine::setToggleValue(*toggle, languageOf(*toggle) == current, false);
  }
  engine::setSliderValue(*musicSlider, settings.musicVolume(), false);
  engine::setSliderValue(*effectsSlider, settings.effectsVolume(), false);
  engine::setToggleValue(*reduceMotionToggle, settings.reduceMotion(), false);
  engine::setToggleValue(*vibrateToggle, settings.vibrate(), false);
}

void SettingsPanel::chooseLanguage(std::string_view language) {
  // Picking the current language ends here, sparing a walk over the whole scene's texts and a
  // store.
  if (language.empty() || language == game().localization().language()) return;
  if (!switchLanguage(scene_, language)) return;
  // Stored last: a language that Localization refuses is not kept for the next start.
  PlayerSettings::instance().setLanguage(language);
}

void SettingsPanel::musicVolume(float volume) {
  PlayerSettings& settings = PlayerSettings::instance();
  settings.setMusicVolume(volume);
  // Reads the volume back from the settings, so the player gets the value they hold. Without a
  // SoundMgr the level is just stored, and applyStoredSound() can hand it over later.
  if (SoundMgr* sound = SoundMgr::instance()) sound->setMusicLevel(settings.musicVolume());
}

void SettingsPanel::effectsVolume(float volume) {
  PlayerSettings& settings = PlayerSettings::instance();
  settings.setEffectsVolume(volume);
  if (SoundMgr* sound = SoundMgr::instance()) sound->setEffectsLevel(settings.effectsVolume());
}

void SettingsPanel::reduceMotion(bool reduce) {
  PlayerSettings::instance().setReduceMotion(reduce);
  log::info("Settings: reduced motion ", reduce ? "on" : "off");
}

// The call below needs its castaway:: prefix, since inside the class plain vibrate names this bool
// handler.
void SettingsPanel::vibrate(bool on) {
  PlayerSettings::instance().setVibrate(on);
  log::info("Settings: vibration ", on ? "on" : "off");
  // Switched on, it is felt at once.
  if (on) castaway::vibrate(Buzz::draw);
}

void SettingsPanel::applyStoredSound() {
  const PlayerSettings& settings = PlayerSettings::instance();
  if (SoundMgr* sound = SoundMgr::instance()) {
    sound->setMusicLevel(settings.musicVolume());
    sound->setEffectsLevel(settings.effectsVolume());
  }
}

bool SettingsPanel::switchLanguage(engine::Scene& scene, std::string_view language) {
  Localization& texts = game().localization();
  // A refused language returns before any text is touched, so the screen keeps one language.
  if (!texts.setLanguage(language)) return false;
  engine::translateTexts(scene.root(), [&texts](std::string_view key) { return texts.get(key); });
  log::info("Settings: language ", language);
  return true;
}

}  // namespace castaway
