#include "screens/run/animator_handle.h"

#include <any>
#include <string>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/loc/term_keys.h"
#include "platform/time/animation_controller.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules/run_outcomes.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_game_over.h"
#include "screens/run/ui_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

AnimatorHandle::AnimatorHandle(UIGameMain& screen) : screen_(screen) {}

void AnimatorHandle::bind(engine::LayoutBinder& binder) {
  using engine::Need;
  binder.bind(ssrCounter, "animator/nightInfo/ssrCounter");
  binder.bind(ssrCountTxt, "animator/nightInfo/ssrCounter/ssrCountTxt", Need::text);
  binder.bind(deadlineTxt, "animator/nightInfo/dayCounter/deadlineTxt", Need::text);
  binder.bind(deadlineLabel, "animator/nightInfo/dayCounter/deadline", Need::text);
  binder.bind(dawnLabel, "animator/nightInfo/dayCounter/dawnLabel", Need::text);
  binder.bind(tipTxt, "animator/nightInfo/tipTxt", Need::text);
}

AnimationController* AnimatorHandle::fade() const {
  return screen_.nightAnimator();
}

void AnimatorHandle::musicBack() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->fadeBgm(kMorningVolume, kMorningFadeSeconds);
}

// ---- While the screen is dark ----

void AnimatorHandle::updateInfo() {
  const PlayerData& run = screen_.pd();
  // The survival run's day, which has no deadline label, has a label of
  // its own.
  dawnLabel->setActive(GData::gameMode() == eGameMode::survive);
  const std::string ssrLeft = std::to_string(GData::WIN_COUNT - run.inv.getCount(CardData::SSR));

  switch (GData::gameMode()) {
    case eGameMode::trade:
      ssrCounter->setActive(false);
      ssrCountTxt->setText(ssrLeft);
      deadlineLabel->setActive(true);
      deadlineTxt->setText(std::to_string(GData::TRADE_MAXDAY - run.days));
      tipTxt->setActive(false);
      break;
    case eGameMode::survive:
      // No goal and no deadline: the day that dawns, alone.
      ssrCounter->setActive(false);
      deadlineLabel->setActive(false);
      deadlineTxt->setText(std::to_string(run.days + 1));
      tipTxt->setActive(false);
      break;
    default:
      ssrCounter->setActive(true);
      ssrCountTxt->setText(ssrLeft);
      deadlineLabel->setActive(true);
      deadlineTxt->setText(std::to_string(GData::limitDay() - run.days));
      tipTxt->setActive(true);
      tipTxt->setText(tr(terms::nightTipKey(run.days)));
      break;
  }
}

void AnimatorHandle::nextDay() {
  AnimationController* animation = fade();
  if (animation != nullptr) animation->setSpeed(1.0);
  PlayerData& run = screen_.pd();
  // The rules' night, then its 0.1 fatesand for the profile and the run's
  // tally, on the night of a death too.
  const NightOutcome night = passNight(run, game().random());
  Reporter::ofGame().night(night);
  screen_.holdNightChange(night.change);
  bonusMoney = night.bonusMoney;
  if (run.isDie && animation != nullptr) animation->setSpeed(kDeathSpeed);
  screen_.refreshStore();
  screen_.checkFirstAidKit();
  // What the day showed and the night no longer does (the market's labels,
  // the comic's frames) goes.
  if (auto* engine = game().find<engine::Engine>()) {
    engine->releaseUnusedResources();
  } else {
    log::debug("night: no engine to release unused resources");
  }
}

// ---- When the picture returns ----

void AnimatorHandle::bonusMoneyDialog() {
  PlayerData& run = screen_.pd();
  // The morning's chime, for a castaway who lives to see it.
  if (!run.isDie) {
    if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::MORNING);
    screen_.announceFirstAidKit();
  }
  // 1: the morning's money; a sickness caught this night follows its OK.
  if (bonusMoney > 0) {
    const std::string text = trPlural("freemoney", bonusMoney, {std::to_string(bonusMoney)});
    if (screen_.msgDc.find(std::string(PlayerData::SICK)) != screen_.msgDc.end()) {
      screen_.alert(text, [this] { sicknessReport(); });
    } else {
      screen_.alert(text, [this] {
        screen_.updatePlayerState();
        musicBack();
      });
    }
  }
  // 3: a dead castaway goes to the game over, which closes his run. He is
  // not written first: a dead run on file would come back to life at the
  // next start (with no health left, or past his deadline for good) if the
  // program ended before the game over closed it; the file keeps his last
  // morning until then.
  if (run.isDie) {
    log::info("night: the castaway died in the night of day ", run.days - 1);
    UIGameOver::showDeath();
    return;
  }
  // 2: the run as of this morning.
  if (const SaveStatus saved = run.save(); !saved) {
    log::error("night: the run could not be saved: ", saved.error().message());
  }
  // 4: a trade run's morning.
  if (GData::gameMode() == eGameMode::trade) tradeMorning();
}

void AnimatorHandle::tradeMorning() {
  PlayerData& run = screen_.pd();
  const TradeMorning morning = tradeModeMorning(run);
  Reporter::ofGame().tradeMorning(morning);
  if (!morning.cardsAdded) return;
  screen_.updatePlayerState();
  if (!morning.over) return;
  if (morning.newRecord) screen_.showNewRecord();
  screen_.alert(tr("traderesult", {std::to_string(morning.money)}), [] {
    if (UIMgr* screens = UIMgr::instance()) screens->showPanel(panels::kTitle);
  });
}

void AnimatorHandle::sicknessReport() {
  musicBack();
  const auto pending = screen_.msgDc.find(std::string(PlayerData::SICK));
  if (pending == screen_.msgDc.end()) {
    screen_.updatePlayerState();
    return;
  }
  // The message names the new sickness by number; one that names none is
  // reported as the sickness the run has.
  PlayerData::eDisease disease = screen_.pd().disease;
  const int* value = std::any_cast<int>(&pending->second.data);
  if (value != nullptr && *value >= static_cast<int>(PlayerData::eDisease::fever) &&
      *value <= static_cast<int>(PlayerData::eDisease::infected)) {
    disease = static_cast<PlayerData::eDisease>(*value);
  } else {
    log::error("night: the sickness message names no sickness; reporting the run's own");
  }
  screen_.msgDc.erase(pending);
  screen_.alert(tr("tip_yousick", {tr(PlayerData::diseaseName(disease))}),
                [this] { screen_.updatePlayerState(); });
}

}  // namespace castaway
