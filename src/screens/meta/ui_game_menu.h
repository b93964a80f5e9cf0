#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_binder.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/meta/settings_panel.h"
#include "screens/run/main_scene.h"

namespace castaway {

class UIGameMain;

// The game screen's menu ("gameMenu", layouts/gameMenu.json): back to the
// run, the settings (the title's settings panel, the same layout and
// controller), how to play (the first run's coach marks again) and back to
// the title. It is loaded as the last child of the game panel's root, so it
// lies over the game screen and under the main scene's alerts, and goes
// with the game screen when another panel shows.
//
// The game screen opens it through its seam (GameMenuSeam): its button in
// the top corner, Escape or a phone's back key when nothing else is open,
// and only when the screen says it may (UIGameMain::menuMayOpen). Back to
// the title saves the run first, so the title's Continue (or the hard and
// survival runs' questions) offer it again; a trade or hundred-draw run
// keeps no file, so it asks before it ends that run.
class UIGameMenu final : public SceneObject {
 public:
  static constexpr std::string_view kLayout = "gameMenu";
  // The body pops in from half its size.
  static constexpr float kPopFrom = 0.5f;
  static constexpr double kPopSeconds = 0.3;

  // Loads the menu under the game panel of `main`, binds it, installs the
  // seam and hands the menu to the main scene with its start-up errors.
  static void addTo(MainScene& main, engine::Scene& scene, const engine::LayoutLoader& loader);

  explicit UIGameMenu(engine::Scene& scene);
  ~UIGameMenu() override;
  UIGameMenu(const UIGameMenu&) = delete;
  UIGameMenu& operator=(const UIGameMenu&) = delete;

  // Shows the menu with its pop-in and the click.
  void open();
  bool shown() const;
  // The back key while it is shown: the settings panel first, else the
  // menu (as resume); false when neither was open.
  bool back();

  // Handlers.
  void resumeRun();
  void openSettings();
  void closePanel(engine::NodeId panel);
  void howToPlay();
  void backToTitle();

  engine::BoundNode gameMenu;
  engine::BoundNode body;
  engine::BoundNode settingsPanel;
  SettingsPanel& settings() const { return *settings_; }

 private:
  std::vector<engine::LayoutIssue> build(engine::Node& parent, const engine::LayoutLoader& loader);
  void bind(engine::LayoutBinder& binder);
  void installSeam();
  // Hides the menu and its settings, and has the game screen leave.
  void leave();
  static UIGameMain* gameScreen();

  engine::Scene& scene_;
  std::unique_ptr<SettingsPanel> settings_;
  // The language when the menu opened: a change redraws the game screen's
  // own texts when the settings close.
  std::string language_;
};

}  // namespace castaway
