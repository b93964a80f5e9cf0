/*
 * Builds the in-run menu under the game panel and links it with the game screen both ways. The
 * screen reaches the menu through functions placed in GameMenuSeam; the menu looks the screen up
 * through UIMgr when a button needs it. Layout buttons and the back key end in the same handlers.
 * Those that hand over to the game screen hide the menu's nodes before they call it.
 */
#include "screens/meta/ui_game_menu.h"

#include <string>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/engine/node_properties.h"
#include "rules/player_data.h"
#include "screens/run/alert_stack.h"
#include "screens/run/coach_marks.h"
#include "screens/run/game_menu_seam.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

void click() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

}  // namespace

void UIGameMenu::addTo(MainScene& main, engine::Scene& scene, const engine::LayoutLoader& loader) {
  engine::Node* root = main.root();
  engine::Node* panel = root != nullptr ? root->find(panels::kGame) : nullptr;
  if (panel == nullptr) return;  // the main layout or the game panel failed, and says so
  auto menu = std::make_unique<UIGameMenu>(scene);
  const std::vector<engine::LayoutIssue> errors = menu->build(*panel, loader);
  // Adopted even when the layout failed, so that its errors still reach the main scene; build then
  // returned before it installed the seam.
  main.adopt(std::move(menu), errors);
}

UIGameMenu::UIGameMenu(engine::Scene& scene) : scene_(scene) {}

// The seam's functions capture this menu, so they are emptied before it goes and cannot be called
// on a destroyed object.
UIGameMenu::~UIGameMenu() {
  // The game screen may outlive this menu (a test's scene made anew).
  if (GameMenuSeam* seam = game().find<GameMenuSeam>()) *seam = {};
}

std::vector<engine::LayoutIssue> UIGameMenu::build(engine::Node& parent,
                                                   const engine::LayoutLoader& loader) {
  const engine::LayoutLoad layout = loader.load(kLayout, parent);
  std::vector<engine::LayoutIssue> errors = layout.errors;
  const std::string file = "layouts/" + std::string(kLayout) + ".json";
  if (layout.root == nullptr) {
    errors.push_back({file, std::string(kLayout), "cannot be loaded: the game screen has no menu"});
    log::error("layout: ", errors.back().text());
    return errors;
  }
  engine::LayoutBinder binder(*layout.root, file);
  bind(binder);
  binder.connect();
  // Copied only after bind and connect have both run, and placed after the loader's own errors.
  errors.insert(errors.end(), binder.errors().begin(), binder.errors().end());
  installSeam();
  return errors;
}

void UIGameMenu::bind(engine::LayoutBinder& binder) {
  binder.bind(gameMenu, kLayout);
  binder.bind(body, "body", engine::Need::image);
  settings_ = std::make_unique<SettingsPanel>(scene_);
  settings_->bind(binder);
  // This copy has to follow settings_->bind, which is what looks the node up.
  settingsPanel = settings_->settingsPanel;
  binder.handler("resumeRun", [this] { resumeRun(); });
  binder.handler("openSettings", [this] { openSettings(); });
  binder.handler("howToPlay", [this] { howToPlay(); });
  binder.handler("backToTitle", [this] { backToTitle(); });
  binder.handler("closePanel",
                 [this](const engine::HandlerCall& call) { closePanel(call.argument); });
}

void UIGameMenu::installSeam() {
  GameMenuSeam& seam = game().get<GameMenuSeam>();
  seam.open = [this] { open(); };
  seam.shown = [this] { return shown(); };
  seam.back = [this] { return back(); };
}

UIGameMain* UIGameMenu::gameScreen() {
  const UIMgr* screens = UIMgr::instance();
  return screens != nullptr ? screens->gameMain() : nullptr;
}

void UIGameMenu::open() {
  if (!gameMenu.bound()) return;  // its layout failed, and said so
  settingsPanel->setActive(false);
  gameMenu->setActive(true);
  // outBack carries the scale slightly past 1 before it settles, which gives the pop.
  engine::scaleIn(scene_, body, {kPopFrom, kPopFrom}, {1.0f, 1.0f}, kPopSeconds, Ease::outBack);
  language_ = std::string(game().localization().language());
  log::info("game menu: open");
  click();
}

bool UIGameMenu::shown() const {
  // False as well when a parent such as the game panel is hidden, so back() then leaves the key to
  // others.
  return gameMenu->activeInHierarchy();
}

bool UIGameMenu::back() {
  if (!shown()) return false;
  // One layer per press: with the settings open, the first press closes them and the second
  // resumes the run.
  if (settingsPanel->activeInHierarchy()) {
    closePanel(settingsPanel);
  } else {
    resumeRun();
  }
  return true;
}

void UIGameMenu::resumeRun() {
  settingsPanel->setActive(false);
  gameMenu->setActive(false);
  click();
}

void UIGameMenu::openSettings() {
  settings_->refresh();
  if (!settingsPanel.bound()) return;
  settingsPanel->setActive(true);
  // Only the panel's first child is scaled, so what surrounds it stays full size; a panel without
  // children is scaled whole.
  engine::Node* box =
      settingsPanel->child(0) != nullptr ? settingsPanel->child(0) : &*settingsPanel;
  engine::scaleIn(scene_, box->id(), {kPopFrom, kPopFrom}, {1.0f, 1.0f}, kPopSeconds,
                  Ease::outBack);
  click();
}

void UIGameMenu::closePanel(engine::NodeId panel) {
  // The handler's argument: a node of the menu's layout, or none.
  if (engine::Node* shown = scene_.find(panel)) shown->setActive(false);
  // What the game screen wrote itself follows a new language.
  if (panel == settingsPanel && game().localization().language() != language_) {
    // Remembering the new language keeps the next close from redrawing again: opened in one
    // language and closed in another, the texts are redrawn once, then not until the language
    // changes again.
    language_ = std::string(game().localization().language());
    if (UIGameMain* screen = gameScreen()) screen->translateRunTexts();
  }
}

void UIGameMenu::howToPlay() {
  settingsPanel->setActive(false);
  gameMenu->setActive(false);
  click();
  if (UIGameMain* screen = gameScreen()) screen->coachMarks().start(false);
}

void UIGameMenu::backToTitle() {
  click();
  UIGameMain* screen = gameScreen();
  // Past this check UIMgr::instance() is known to exist, since the screen was reached through it;
  // the alert stack may still be null.
  if (screen == nullptr) return;
  if (PlayerData::runFileName()) {
    leave();
    return;
  }
  // A trade or hundred-draw run keeps no file: leaving ends it, so ask.
  AlertStack* stack = UIMgr::instance()->alerts();
  // With no stack there is no way to ask, so the run is left at once.
  if (stack == nullptr) {
    leave();
    return;
  }
  // Nothing is hidden before the answer: staying has no action, and the menu is still open beneath
  // the question.
  stack->ask(screen, tr("leave_unsaved"), {tr("btn_leave"), [this] { leave(); }},
             {tr("btn_stay"), {}});
}

void UIGameMenu::leave() {
  settingsPanel->setActive(false);
  gameMenu->setActive(false);
  log::info("game menu: back to the title");
  // Looked up afresh, because leave can run from the question's button, some time after
  // backToTitle returned.
  if (UIGameMain* screen = gameScreen()) screen->leaveToTitle();
}

}  // namespace castaway
