/*
 * Turns a dead run into the screen that ends it or buys it back. showDeath checks the run's flags,
 * has the panel manager show the panel, then closes the run with delData. While showing, refresh
 * grants the death's fatesand first, writes the figures and the balance, and swaps the music for a
 * sting and later a quiet loop. From there btnClose leads to the title and resurrection to the
 * game screen. The balance is re-read from the profile on each update, so no copy is kept here.
 */
#include "screens/run/ui_game_over.h"

#include <cmath>
#include <cstdio>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/loc/share_text.h"
#include "platform/loc/term_keys.h"
#include "platform/time/time_source.h"
#include "profile/gdata.h"
#include "profile/msg_dispatcher.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules/resurrection.h"
#include "rules/run_outcomes.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "services/vibration.h"

namespace castaway {

namespace {

const RegisterPanel<UIGameOver> registered{panels::kGameOver};

// The timer of the quiet music after the death's sting.
constexpr std::string_view kLamentTimer = "playLament";

// The balance while it cannot pay a resurrection.
constexpr std::string_view kShortRed = "<color=#aa0000>";
constexpr std::string_view kColorEnd = "</color>";

// A fatesand amount as every screen writes it: one decimal.
std::string oneDecimal(float amount) {
  char text[64];
  // "%.1f" rounds to the nearest tenth, so 0.04 comes out as "0.0". The buffer holds even the
  // largest float, which needs about 41 characters.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(amount));
  return text;
}

// What a balance lacks, never written as less than it is: 0.04 is "0.1".
std::string tenthsUp(float amount) {
  // 0.04 becomes 0.4, less the small margin 0.399, which ceil lifts to 1, hence "0.1". Without the
  // margin, float noise just above a whole tenth, such as 123.00001, would climb to 12.4 instead
  // of 12.3.
  return oneDecimal(std::ceil(amount * 10.0f - 1e-3f) / 10.0f);
}

// The resurrection button's face: bright while the balance pays for it.
constexpr std::string_view kReviveOn = "btn_danger";
constexpr std::string_view kReviveOff = "btn_danger_off";

}  // namespace

bool UIGameOver::showDeath() {
  PlayerData& run = PlayerData::instance();
  if (!run.isDie) {
    log::error("game over: the run is not dead; no game-over screen");
    return false;
  }
  if (run.won) {
    log::error("game over: the run is won; no game-over screen");
    return false;
  }
  UIMgr* mgr = UIMgr::instance();
  const bool shown = mgr != nullptr && mgr->showPanel(panels::kGameOver);
  if (!shown) log::error("game over: no panel \"", panels::kGameOver, "\" to show");
  // The run object is still needed after this: resurrection() hands the same PlayerData instance
  // to resurrect().
  run.delData();
  return shown;
}

void UIGameOver::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(closeBtn, "closeBtn", engine::Need::button);
  binder.bind(reason, "reason", engine::Need::text);
  binder.bind(days, "days", engine::Need::text);
  binder.bind(drawCount, "drawCount", engine::Need::text);
  binder.bind(ssrCount, "ssrCount", engine::Need::text);
  binder.bind(per, "per", engine::Need::text);
  binder.bind(moneyTxt, "moneyTxt", engine::Need::text);
  binder.bind(getMoneyTxt, "getMoneyTxt", engine::Need::text);
  binder.bind(comic, "comic", engine::Need::image);
  static constexpr std::string_view kDieNames[] = {"die1", "die2", "die3", "die4", "die5"};
  // The loop counts by die but indexes kDieNames too, so both must keep the same length, in order
  // of cause.
  for (std::size_t i = 0; i < die.size(); ++i)
    binder.bind(die[i], kDieNames[i], engine::Need::image);
  binder.bind(resurrectionBtn, "resurrectionBtn", engine::Need::button);
  binder.bind(shortTxt, "shortTxt", engine::Need::text);
  binder.handler("btnClose", [this] { btnClose(); });
  binder.handler("resurrection", [this] { resurrection(); });
}

void UIGameOver::start() {
  forLife().listen(MsgCenter::instance(), GData::FATESAND_CHANGE,
                   [this](Message& msg) { updateFateSand(msg); });
}

void UIGameOver::refresh() {
  PlayerData& run = PlayerData::instance();
  const Localization& loc = game().localization();

  // The grant comes first because the earned text needs its result and updateFateSand below must
  // show the balance after it. Calling refresh merely to redraw would grant again.
  const Death death = grantDeath(run);
  Reporter::ofGame().death(death);
  getMoneyTxt->setText(loc.format("fatesand2", {oneDecimal(death.earned)}));
  if (death.knownCause) {
    reason->setText(loc.get(terms::dieReasonKey(death.cause)));
    // The cause is an unchecked index, so knownCause must guard it: cause 2 takes the picture of
    // die3. With an unknown cause, reason and comic are left as they were.
    comic->setPicture(die[static_cast<std::size_t>(death.cause)]->image()->picture);
  }
  days->setText(std::to_string(run.days) + " " + loc.plural("days2", run.days));
  drawCount->setText(loc.format("draw_times", {std::to_string(run.drawCount)}));
  const std::int32_t ssr = run.inv.getCount(CardData::SSR);
  ssrCount->setText(std::to_string(ssr) + " " + loc.get("SSR_card"));
  per->setText(shareText(ssr, run.drawCount));
  // Hidden here because updateFateSand hides it only when the price is affordable; an earlier
  // showing's shortage would otherwise remain.
  shortTxt->setActive(false);
  updateFateSand();

  vibrate(Buzz::death);
  if (SoundMgr* sound = SoundMgr::instance()) {
    sound->playEft(sfx::DEAD);
    // playLament sets volume but no pitch, so the pitch is put back to normal here.
    if (audio::AudioPlayer* music = sound->bgm()) music->setPitch(1.0f);
    sound->stopBgm(sfx::FOCUS_ON_THIS);
    // Not silence for long: quiet music once the sting has rung out.
    whileOpen().after(kLamentTimer, kLamentDelay, [this] { playLament(); });
  }
}

void UIGameOver::playLament() {
  SoundMgr* sound = SoundMgr::instance();
  // Checked again because this runs from a timer, seconds after refresh looked.
  if (sound == nullptr || sound->bgm() == nullptr) return;
  sound->playBgm(sfx::LAMENT, true, 0.0f);
  sound->fadeBgm(kLamentVolume, kLamentFadeSeconds);
}

// The message only signals a change; its content is ignored.
void UIGameOver::updateFateSand(Message&) {
  updateFateSand();
}

void UIGameOver::updateFateSand() {
  const ResurrectionPrice quote = resurrectionPrice();
  const std::string balance = GData::fixMoney();
  const std::string price = "/" + std::to_string(quote.price);
  if (!quote.affordable) {
    moneyTxt->setText(std::string(kShortRed) + balance + std::string(kColorEnd) + price);
  } else {
    moneyTxt->setText(balance + price);
    shortTxt->setActive(false);
  }
  resurrectionBtn->setPicture(quote.affordable ? kReviveOn : kReviveOff);
}

void UIGameOver::btnClose() {
  close();
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

void UIGameOver::resurrection() {
  // Refused when the balance is short, and for a second press while the
  // panel slides away, which would charge a run that already lives again.
  const Resurrection revival = resurrect(PlayerData::instance());
  if (!revival.revived) {
    if (revival.why == Refusal::shortOfFatesand) {
      shortTxt->setText(
          game().localization().format("revive_short", {tenthsUp(revival.price.shortBy)}));
      // Shows the text, shakes the offer, with the refusal's sound.
      playMovement("refuse");
    }
    // Any other refusal ends without text or sound.
    return;
  }
  playButtonSound();
  close();
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kGame);
  SoundMgr* sound = SoundMgr::instance();
  // Played after close() because the movement belongs to this panel's layout, which stays active
  // off-screen.
  if (sound != nullptr && sound->bgm() != nullptr) playMovement("resurrect");
}

}  // namespace castaway
