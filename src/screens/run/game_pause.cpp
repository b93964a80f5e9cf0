// The game screen paused: when its menu may open, the way out to the title,
// and the screen's own texts anew after the menu's settings changed the
// language.

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/time/time_source.h"
#include "rules/player_data.h"
#include "rules/run_outcomes.h"
#include "screens/run/game_menu_seam.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

void UIGameMain::openMenu() {
  if (!menuMayOpen()) return;
  GameMenuSeam* menu = game().find<GameMenuSeam>();
  if (menu == nullptr || !menu->open) {
    log::warning("game screen: the menu is not installed");
    return;
  }
  menu->open();
}

bool UIGameMain::menuMayOpen() const {
  const UIMgr* screens = UIMgr::instance();
  if (screens == nullptr || screens->curPanel != this) return false;
  // The night plays on, and saves at its own moment.
  if (animator->activeInHierarchy()) return false;
  const PlayerData& run = pd();
  // A dead castaway's run is closed by the game over, never saved; the fatal
  // SSR's 3 s end in it.
  if (run.isDie || forLife().pending(kDelayToDie)) return false;
  // A run won, or about to be: the ending comes first.
  if (run.won) return false;
  if (forLife().pending(kDelayHideSSRTips) && hasWon(run)) return false;
  return true;
}

void UIGameMain::leaveToTitle() {
  saveRun("back to the title");
  // The sick castaway's low music stays with him.
  SoundMgr* sound = SoundMgr::instance();
  if (sound != nullptr && sound->bgm() != nullptr) sound->bgm()->setPitch(1.0f);
  if (UIMgr* screens = UIMgr::instance()) screens->showPanel(panels::kTitle);
}

void UIGameMain::translateRunTexts() {
  initGenius();
  setModeButtons();
  updatePlayerState();
  refreshStore();
}

}  // namespace castaway
