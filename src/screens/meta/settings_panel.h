#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"

namespace castaway {

// The settings panel of the title ("settingsPanel"): the language, the
// music and effects volumes, vibration and reduced motion. Every change takes effect at
// once and is kept in the profile for the next start (PlayerSettings): a new
// language translates every text on every panel there and then, a volume
// moves its players' level (the title's sound toggle still mutes both),
// vibration switched on is felt at once, and reduced motion shortens every
// later slide and scale-in.
class SettingsPanel {
 public:
  explicit SettingsPanel(engine::Scene& scene);

  // Finds the panel's widgets under the title's layout and registers the
  // handlers of its toggles and sliders.
  void bind(engine::LayoutBinder& binder);
  // Shows the stored settings on the widgets, without acting on them.
  void refresh();

  // Handlers.
  void chooseLanguage(std::string_view language);
  void musicVolume(float volume);
  void effectsVolume(float volume);
  void reduceMotion(bool reduce);
  void vibrate(bool on);

  // Applies what the profile keeps to the sound players: their levels.
  static void applyStoredSound();
  // Switches the game's language and translates every text in the scene.
  static bool switchLanguage(engine::Scene& scene, std::string_view language);

  engine::BoundNode settingsPanel;
  engine::BoundNode musicSlider;
  engine::BoundNode effectsSlider;
  engine::BoundNode reduceMotionToggle;
  engine::BoundNode vibrateToggle;
  // One toggle per language, bound once from the panel's body.
  std::vector<engine::BoundNode> languageToggles;

 private:
  engine::Scene& scene_;
};

}  // namespace castaway
