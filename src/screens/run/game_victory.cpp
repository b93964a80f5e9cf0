// The game screen's ends of a normal run after an SSR: the victory of the
// hundredth SSR card, and the game over of an SSR drawn while crazed.

#include "platform/core/log.h"
#include "rules/player_data.h"
#include "rules/run_outcomes.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_game_over.h"
#include "screens/run/ui_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_mgr.h"
#include "services/vibration.h"

namespace castaway {

void UIGameMain::delayHideSSRTips() {
  tipsSSRObj->setActive(false);
  // A fatal draw made meanwhile has its own check; this one only rescues.
  if (checkAfterSsr(pd()) == SsrCheck::victory) gameWin();
}

void UIGameMain::delayToDie() {
  switch (checkAfterSsr(pd())) {
    case SsrCheck::victory:
      // The fatal SSR is already counted: as the hundredth it rescues him.
      log::info("game screen: the hundredth SSR, drawn while crazed, is a rescue");
      gameWin();
      return;
    case SsrCheck::death:
      log::info("game screen: the castaway died of an SSR drawn while crazed");
      UIGameOver::showDeath();
      return;
    case SsrCheck::goesOn:
      // The check after the hundredth SSR has rescued him meanwhile.
      log::info("game screen: the run is won; the fatal draw ends nothing");
      return;
  }
}

void UIGameMain::gameWin() {
  SoundMgr* sound = SoundMgr::instance();
  if (sound != nullptr && sound->bgm() != nullptr) sound->bgm()->setPitch(1.0f);
  const std::optional<Victory> victory = winRun(pd());
  if (!victory) return;
  vibrate(Buzz::rescue);
  Reporter::ofGame().victory(*victory);
  if (UIMgr* screens = UIMgr::instance()) screens->showPanel(panels::kEnding);
  log::info("game screen: rescued on day ", victory->days,
            victory->fewestDays ? ", in the fewest days yet" : "");
}

}  // namespace castaway
