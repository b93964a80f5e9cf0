// The game screen's ends of a normal run after an SSR: the victory of the
// hundredth SSR card, and the game over of an SSR drawn while crazed.

#include "platform/core/log.h"
#include "rules/player_data.h"
#include "rules/run_outcomes.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_game_over.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"

namespace castaway {

void UIGameMain::delayHideSSRTips() {
  setShown(tipsSSRObj, false);
  if (hasWon(pd())) gameWin();
}

void UIGameMain::delayToDie() {
  // The fatal SSR is already counted: as the hundredth it rescues him.
  if (hasWon(pd())) {
    log::info("game screen: the hundredth SSR, drawn while crazed, is a rescue");
    gameWin();
    return;
  }
  log::info("game screen: the castaway died of an SSR drawn while crazed");
  UIGameOver::showDeath();
}

void UIGameMain::gameWin() {
  SoundMgr* sound = SoundMgr::instance();
  if (sound != nullptr && sound->bgm() != nullptr) sound->bgm()->setPitch(1.0f);
  // The ending shows after the "GameWin" event and before the records.
  const Victory victory = winRun(pd(), [] {
    if (UIMgr* screens = UIMgr::instance()) screens->showPanel(panels::kEnding);
  });
  log::info("game screen: rescued on day ", victory.days,
            victory.fewestDays ? ", in the fewest days yet" : "");
}

}  // namespace castaway
