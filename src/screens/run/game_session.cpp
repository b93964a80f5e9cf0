// The game screen's part in the session: its keys while it is current and
// the run's save when the app leaves.

#include <array>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "rules/player_data.h"
#include "screens/run/alert_stack.h"
#include "screens/run/coach_marks.h"
#include "screens/run/game_menu_seam.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {

// The screen's shortcuts, by SDL's key names; the back keys close the
// topmost dialog.
constexpr std::array<std::string_view, 9> kKeys = {"D", "E", "W",      "C",      "T",
                                                   "M", "N", "Escape", "AC Back"};

}  // namespace

void UIGameMain::addKeys() {
  for (const std::string_view key : kKeys) {
    whileOpen().key(key, [this, key] { return onKey(key); });
  }
}

bool UIGameMain::onKey(std::string_view key) {
  const UIMgr* screens = UIMgr::instance();
  if (screens == nullptr || screens->curPanel != this) return false;
  // The night's fade covers the screen: nothing to press until it lifts.
  if (animator->activeInHierarchy()) return false;
  if (key == "Escape" || key == "AC Back") {
    if (closeTopDialog()) return true;
    if (!menuMayOpen()) return false;
    openMenu();
    return true;
  }
  // A dialog over the screen covers its buttons, and so their keys.
  const AchievementListSeam* list = game().find<AchievementListSeam>();
  const bool listShown = list != nullptr && list->shown && list->shown();
  const AlertStack* stack = alerts();
  const bool boxShown = stack != nullptr && stack->anyShown();
  const GameMenuSeam* menu = game().find<GameMenuSeam>();
  const bool menuShown = menu != nullptr && menu->shown && menu->shown();
  if (boxShown || storeShown() || listShown || menuShown || coach_->shown()) return false;
  // A key does what its button does, and only while the button can be pressed.
  struct Shortcut {
    std::string_view key;
    const engine::BoundNode& button;
    void (UIGameMain::*action)();
  };
  const std::array<Shortcut, 6> shortcuts = {{
      {"D", actDraw, &UIGameMain::drawCard},
      {"E", actEat, &UIGameMain::eatFood},
      {"W", actDrink, &UIGameMain::drinkWater},
      {"C", actCalm, &UIGameMain::calmDown},
      {"T", actMedic, &UIGameMain::treatment},
      {"N", actNextDay, &UIGameMain::nextDay},
  }};
  for (const Shortcut& s : shortcuts) {
    if (s.key != key) continue;
    if (!pressable(s.button)) return false;
    (this->*s.action)();
    return true;
  }
  if (key == "M" && pressable(actTrade)) {
    showSellStore(storeObj);
    return true;
  }
  return false;
}

bool UIGameMain::closeTopDialog() {
  // Topmost first: the achievement list lies over everything of the main
  // scene, the scene's boxes over the market, the market over the screen.
  if (AchievementListSeam* list = game().find<AchievementListSeam>();
      list != nullptr && list->shown && list->shown() && list->close) {
    list->close();
    return true;
  }
  // The stack answers its boxes before the screen hears the key; here too,
  // should a box have come before the screen took its keys.
  if (AlertStack* stack = alerts(); stack != nullptr && stack->answerTop()) return true;
  if (storeShown()) {
    closeObj(storeObj);
    return true;
  }
  // The menu (or the settings opened from it), then the coach marks.
  if (GameMenuSeam* menu = game().find<GameMenuSeam>(); menu != nullptr && menu->back) {
    if (menu->back()) return true;
  }
  if (coach_->shown()) {
    coach_->skip();
    return true;
  }
  return false;
}

void UIGameMain::listenToApp() {
  auto* engine = game().find<engine::Engine>();
  if (engine == nullptr) return;
  forLife().listen(engine->notices(), [this](engine::AppNotice notice) {
    if (notice == engine::AppNotice::foreground) return;
    const UIMgr* screens = UIMgr::instance();
    if (screens == nullptr || screens->curPanel != this) return;
    saveRun(engine::noticeName(notice));
  });
}

void UIGameMain::saveRun(std::string_view why) {
  PlayerData* run = game().find<PlayerData>();
  if (run == nullptr) return;
  // A castaway who has just died is closed by the game-over screen; saving
  // him would bring him back on the next start.
  if (run->isDie) {
    log::info("game screen: ", why, ": the run is over, nothing to save");
    return;
  }
  const SaveStatus status = run->save();
  if (status) {
    log::info("game screen: ", why, ": run saved");
  } else {
    log::error("game screen: ", why, ": the run could not be saved: ", status.error().message());
  }
}

}  // namespace castaway
