#include "screens/run/ui_game_main.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_properties.h"
#include "platform/engine/particles.h"
#include "platform/time/time_source.h"
#include "profile/gdata.h"
#include "profile/player_settings.h"
#include "rules/action_readiness.h"
#include "rules/card_data.h"
#include "rules/castaway_looks.h"
#include "rules/danger.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "rules/run_outcomes.h"
#include "screens/run/alert_stack.h"
#include "screens/run/animator_handle.h"
#include "screens/run/coach_marks.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "services/vibration.h"

namespace castaway {

namespace {

// Nothing refers to this object again: its constructor does the work, before main() runs.
const RegisterPanel<UIGameMain> registered{panels::kGame};

constexpr std::string_view kPictureOn = "btn_action";
constexpr std::string_view kPictureOff = "btn_action_off";
// The draw's face while an SSR drawn now would kill.
constexpr std::string_view kPictureDanger = "btn_action_danger";

// The pitch of the music while the castaway is sick.
constexpr float kSickPitch = 0.5f;

// A number in its shortest decimal form: 15, 2.5.
std::string shortest(float value) {
  return shortestFloatText(value);
}

void setMusicPitch(float pitch) {
  SoundMgr* sound = SoundMgr::instance();
  if (sound != nullptr && sound->bgm() != nullptr) sound->bgm()->setPitch(pitch);
}

}  // namespace

UIGameMain::~UIGameMain() = default;

PlayerData& UIGameMain::pd() const {
  return PlayerData::instance();
}

void UIGameMain::bind(engine::LayoutBinder& binder) {
  using engine::Need;
  UIPanel::bind(binder);
  binder.bind(hpBar, "hpBar", Need::bar);
  binder.bind(waterBar, "waterBar", Need::bar);
  binder.bind(mindBar, "mindBar", Need::bar);
  binder.bind(moneyTxt, "moneyTxt", Need::text);
  binder.bind(daysTxt, "daysTxt", Need::text);
  binder.bind(healtTxt, "healtTxt", Need::text);
  geniusTxtAry.clear();
  for (const char* n : {"1", "2", "3", "4"}) {
    geniusTxtAry.push_back(
        TalentSlot::bind(binder, std::string("geniusBtn") + n, std::string("genius") + n));
  }
  binder.bind(invObj, "invObj");
  invRows.clear();
  for (int id = 0; id < CardData::CARD_COUNT; ++id) {
    invRows.push_back(binder.bound("invObj/t" + std::to_string(id), Need::text));
  }
  binder.bind(animator, "animator");
  binder.bind(comicMovie, "comicMovie");
  binder.bind(tipsObj, "tipsObj");
  binder.bind(tipsTxt, "tipsTxt", Need::text);
  binder.bind(tipsCardBg, "bgC");
  binder.bind(tipsFoodBg, "bgfood");
  binder.bind(tipsSupplyIcon, "supplyIcon", Need::image);
  binder.bind(tipsSSRObj, "tipsSSRObj");
  binder.bind(ssrFatesandTxt, "tipsSSRObj/SSRTip/fatesand/num", Need::text);
  bindMarket(binder);
  binder.bind(mindStateTxt, "mindStateTxt", Need::text);
  binder.bind(actDraw, "actDraw", Need::button);
  binder.bind(actEat, "actEat", Need::button);
  binder.bind(actDrink, "actDrink", Need::button);
  binder.bind(actMedic, "actMedic", Need::button);
  binder.bind(actCalm, "actCalm", Need::button);
  binder.bind(actTrade, "actTrade", Need::button);
  binder.bind(actNextDay, "actNextDay", Need::button);
  binder.bind(newRecordPt, "newRecordPt", Need::particles);
  binder.bind(modeTip, "modeTip", Need::text);
  binder.bind(gameTip, "gameTip");
  binder.bind(btnFAK, "btnFAK", Need::button);
  binder.node("btnFAK/label", Need::text);
  binder.bind(hpDelta, "hpDelta", Need::text);
  binder.bind(waterDelta, "waterDelta", Need::text);
  binder.bind(mindDelta, "mindDelta", Need::text);
  binder.bind(hpAlarm, "hpBar/alarm", Need::image);
  binder.bind(waterAlarm, "waterBar/alarm", Need::image);
  binder.bind(mindAlarm, "mindBar/alarm", Need::image);
  binder.bind(drawDanger, "actDraw/danger", Need::image);

  binder.handler("drawCard", [this] { drawCard(); });
  binder.handler("eatFood", [this] { eatFood(); });
  binder.handler("drinkWater", [this] { drinkWater(); });
  binder.handler("calmDown", [this] { calmDown(); });
  binder.handler("treatment", [this] { treatment(); });
  binder.handler("nextDay", [this] { nextDay(); });
  binder.handler("showGeniusDes",
                 [this](const engine::HandlerCall& call) { showGeniusDes(call.argument); });
  binder.handler("openAchievementPanel", [this] { openAchievementPanel(); });
  binder.handler("showObj", [this](const engine::HandlerCall& call) { showObj(call.argument); });
  binder.handler("closeObj", [this](const engine::HandlerCall& call) { closeObj(call.argument); });
  binder.handler("showFirstAidKitAd", [this] { showFirstAidKitAd(); });
  binder.handler("openMenu", [this] { openMenu(); });
  coach_ = std::make_unique<CoachMarks>(scene());
  coach_->bind(binder);

  // The night's overlay: its texts, and the operations its clip calls.
  night_ = std::make_unique<AnimatorHandle>(*this);
  night_->bind(binder);
  operation("updateInfo", [this] { night_->updateInfo(); });
  operation("nextDay", [this] { night_->nextDay(); });
  operation("bonusMoneyDialog", [this] { night_->bonusMoneyDialog(); });
}

// The qualification is needed: the member `animator`, a node id, hides the base class's function
// of that name.
AnimationController* UIGameMain::nightAnimator() const {
  return UIPanel::animator("animator");
}

std::vector<std::string> UIGameMain::movementsNeeded() const {
  return {"open",    "close",    "tipIn",        "ssrIn",           "showObj/storeObj",
          "nextDay", "fakOffer", "needDelta/hp", "needDelta/water", "needDelta/mind"};
}

void UIGameMain::open() {
  UIPanel::open();
  engine::hideParticles(*newRecordPt);
  addKeys();
}

void UIGameMain::close() {
  // The sickness listening, the mode alerts still to come, the tip's hiding
  // and the keys were the open screen's: UIPanel::close releases them.
  engine::hideParticles(*newRecordPt);
  if (AlertStack* stack = alerts()) stack->dismiss(this);
  tipsSSRObj->setActive(false);
  tipsObj->setActive(false);
  coach_->hide();
  // Hidden pulses stand still as the comic does.
  stopPulses();
  // A hidden comic stands still: its looping idle would otherwise keep the
  // loop drawing the screen that is shown instead (the title at start-up).
  if (AnimationController* comic = UIPanel::animator("comic")) comic->setSpeed(0.0);
  UIPanel::close();
}

void UIGameMain::refresh() {
  PlayerData& run = pd();
  // 1–3: the mode, the run and its sickness messages, its chance texts.
  gMode = GData::gameMode();
  whileOpen().listen(run.dispatcher(), PlayerData::SICK, [this](Message& msg) { tipDisease(msg); });
  run.getChance();
  // 4: talents, needs, market rows; the market is closed. A night's
  // figures left from another run (a death's, before a resurrection) go.
  nightChange_.reset();
  kitToAnnounce_ = false;
  initGenius();
  updatePlayerState();
  refreshStore();
  storeObj->setActive(false);
  // 5: the tomorrow's-price preview for a merchant only.
  bussinessBtn->setActive(run.genius.isBussinessMan);
  // 6.
  msgDc.clear();
  // 7: buttons and banners by mode.
  setModeButtons();
  // 8: the alerts of the special modes, a moment after the screen shows.
  if (gMode == eGameMode::combo100) {
    whileOpen().after(kTipSsrChance, kModeTipDelay, [this] {
      alert(tr("ssrchance2") + pd().chanceAry[static_cast<std::size_t>(CardData::SSR)]);
    });
  } else if (gMode == eGameMode::trade) {
    whileOpen().after(kTradeModeTip, kModeTipDelay, [this] { alert(tr("tip_trademode")); });
  }
  // 9.
  btnFAK->setActive(false);
  // What the mode offers, as it stands now.
  showReadiness();
  // A new profile's normal runs teach, until it has seen the coach marks.
  if (gMode == eGameMode::normal && PlayerSettings::instance().coachMarksDue(GData::newUser())) {
    coach_->start(true);
  }
  // The comic rests in its first pose: a screen where nothing happens
  // draws nothing.
  if (AnimationController* comic = UIPanel::animator("comic")) {
    comic->play(kComicIdle);
    comic->setSpeed(0.0);
  }
}

void UIGameMain::start() {
  if (gMode == eGameMode::normal && GData::newUser()) alert(tr("tip_genius"));
  forLife().listen(ADMgr::instance().dispatcher, ADMgr::VIDEO_VIEWED,
                   [this](Message& msg) { adEvtCallback(msg); });
  listenToApp();
}

void UIGameMain::setModeButtons() {
  // What each mode shows besides its actions, which its entry row holds.
  struct ModeLook {
    eGameMode mode;
    std::string_view banner;  // term key; empty: hidden
    bool gameTip;
  };
  static constexpr std::array<ModeLook, 4> kLooks = {{
      {eGameMode::normal, "", true},
      {eGameMode::trade, "trademode", false},
      {eGameMode::survive, "survivemode", false},
      {eGameMode::combo100, "100combo", false},
  }};
  const ModeLook* look = &kLooks[0];
  for (const ModeLook& l : kLooks) {
    if (l.mode == gMode) look = &l;
  }
  modeTip->setActive(!look->banner.empty());
  if (!look->banner.empty()) modeTip->setText(tr(look->banner));
  showHardModeBanner();
  gameTip->setActive(look->gameTip);
  const ActionSet& actions = actionsOf(gMode);
  setAction(actDraw, actions.draw);
  setAction(actEat, actions.eat);
  setAction(actDrink, actions.drink);
  setAction(actMedic, actions.treat);
  setAction(actCalm, actions.calm);
  setAction(actTrade, actions.market);
  setAction(actNextDay, actions.nextDay);
}

void UIGameMain::showHardModeBanner() {
  // A hard run is a normal run with a nearer deadline: its banner names it
  // with the days left, as the other modes' banners name theirs.
  if (gMode != eGameMode::normal || !GData::isHardMode()) return;
  const std::int32_t left = GData::limitDay() - pd().days;
  modeTip->setActive(true);
  modeTip->setText(trPlural("hardmode_left", left, {std::to_string(left)}));
}

void UIGameMain::setAction(const engine::BoundNode& button, bool on) {
  button->setPressable(on);
  // An action without a picture of its own (a plain layout) keeps its look.
  if (button->image() != nullptr) button->setPicture(on ? kPictureOn : kPictureOff);
}

bool UIGameMain::pressable(const engine::BoundNode& button) {
  return button->button()->pressable && button->activeInHierarchy();
}

void UIGameMain::initGenius() {
  const std::vector<std::string>& talents = pd().genius.list;
  if (talents.size() > geniusTxtAry.size()) {
    log::warning("game screen: the run has ", talents.size(), " talents and the screen shows ",
                 geniusTxtAry.size());
  }
  for (std::size_t i = 0; i < geniusTxtAry.size(); ++i) {
    const TalentSlot& slot = geniusTxtAry[i];
    // A run at construction values has no talents: its labels' buttons hide.
    const bool has = i < talents.size();
    slot.button->setActive(has);
    if (!has) continue;
    slot.label->setName(talents[i]);
    slot.label->setText(tr(GeniusDc::getGeniusLabelKey(talents[i])));
  }
}

void UIGameMain::showGeniusDes(engine::NodeId label) {
  // The label is the button's argument in the layout: the slot's own label.
  for (const TalentSlot& slot : geniusTxtAry) {
    if (slot.label.id() == label) alert(tr(GeniusDc::getGeniusInfoKey(slot.label->name())));
  }
  playButtonSound();
}

void UIGameMain::openAchievementPanel() {
  AchievementListSeam* list = game().find<AchievementListSeam>();
  if (list == nullptr || !list->show) {
    log::warning("game screen: the achievement list is not installed");
    return;
  }
  list->show();
}

void UIGameMain::setBar(const engine::BoundNode& bar, std::int32_t value) {
  const auto target = static_cast<float>(value);
  // A move still on its way gives way to the new value, even when the bar
  // shows that value now (it was only passing through).
  gameTime().tweens().killAll(bar->owner());
  if (bar->bar()->value == target) return;
  engine::barTo(scene(), bar, target, kBarSeconds);
}

void UIGameMain::updatePlayerState() {
  const PlayerData& run = pd();
  // The night's figures rise as its bars move, when its morning is read.
  if (nightChange_) {
    showNeedChange(*nightChange_);
    nightChange_.reset();
  }
  setBar(hpBar, run.hp);
  setBar(waterBar, run.water);
  setBar(mindBar, run.mind);
  daysTxt->setText(std::to_string(run.days));
  moneyTxt->setText(std::to_string(run.money));
  showHardModeBanner();
  if (run.disease != PlayerData::eDisease::normal) {
    setMusicPitch(kSickPitch);
    healtTxt->setText("<color=#ff0000>" + tr(PlayerData::diseaseName(run.disease)) + "</color>");
  } else {
    setMusicPitch(1.0f);
    healtTxt->setText(tr("normal"));
  }
  updateInventory();
  mindStateTxt->setText(tr(PlayerData::mindStateName(run.mindState)));
  showReadiness();
  showDanger();
}

void UIGameMain::showReadiness() {
  // An action the mode offers that could only be refused now looks off,
  // yet still takes the press that says why. One the mode leaves out, or
  // the dead castaway's, is not pressable and looks off already.
  const struct {
    const engine::BoundNode& button;
    Action action;
  } kActions[] = {{actDraw, Action::draw},
                  {actEat, Action::eat},
                  {actDrink, Action::drink},
                  {actCalm, Action::calm},
                  {actMedic, Action::treat}};
  const bool drawKills = ssrWouldKill(pd()) && !pd().isDie;
  for (const auto& [button, action] : kActions) {
    const bool offered = button->button()->pressable;
    // The draw warns of a fatal SSR, paid for or not, while it is offered.
    if (action == Action::draw) drawDanger->setActive(offered && drawKills);
    if (!offered) continue;
    const bool ready = refusalNow(pd(), action) == Refusal::none;
    std::string_view face = ready ? kPictureOn : kPictureOff;
    if (ready && action == Action::draw && drawKills) face = kPictureDanger;
    if (button->image() != nullptr) button->setPicture(face);
  }
}

void UIGameMain::updateInventory() {
  const PlayerData& run = pd();
  for (std::size_t id = 0; id < invRows.size(); ++id) {
    const auto card = static_cast<std::int32_t>(id);
    invRows[id]->setText(CardData::getInfo(card, true) + " x" +
                         std::to_string(run.inv.getCount(card)));
  }
}

void UIGameMain::playComic(std::string_view state) {
  AnimationController* comic = UIPanel::animator("comic");
  if (comic == nullptr) return;
  // refresh() and close() leave the comic at speed zero, and without this a new state would stand
  // still on its first pose.
  comic->setSpeed(1.0);
  comic->play(state);
}

std::string_view UIGameMain::comicState() const {
  const AnimationController* comic = UIPanel::animator("comic");
  return comic != nullptr ? comic->state() : std::string_view();
}

// ---- The draw ----

void UIGameMain::drawCard() {
  const DrawOutcome draw = pd().draw(game().random());
  // A card in the hand, the fatal SSR too, is felt as well as heard.
  if (draw.kind == DrawKind::drawn || draw.kind == DrawKind::fatalSsr) vibrate(Buzz::draw);
  switch (draw.kind) {
    case DrawKind::drawn:
      showDrawnCard(draw);
      updatePlayerState();
      return;
    case DrawKind::fatalSsr:
      // The fatal SSR: the notice without its figure, then death. The dead
      // castaway acts no more meanwhile: another draw would pay fatesand and
      // put the death off again, a meal would feed a dead run.
      showSsrNotice(std::nullopt);
      for (const engine::BoundNode& action :
           {actDraw, actEat, actDrink, actMedic, actCalm, actTrade, actNextDay}) {
        setAction(action, false);
      }
      forLife().after(kDelayToDie, kSsrSeconds, [this] { delayToDie(); });
      return;
    case DrawKind::comboOver:
      endCombo();
      return;
    case DrawKind::noMoney:
    case DrawKind::nothingPicked:
      alert(tr("tip_nomoney"));
      playButtonSound();
      playRefusalSound();
      updatePlayerState();
      return;
  }
}

void UIGameMain::showDrawnCard(const DrawOutcome& draw) {
  const PlayerData& run = pd();
  switch (looksOf(run)) {
    case Looks::crazed:
      playComic(kComicDrawCrazy);
      break;
    case Looks::starving:
      playComic(kComicDrawHpLow);
      break;
    case Looks::parched:
      playComic(kComicDrawWaterLow);
      break;
    case Looks::well:
      playComic(kComicDraw);
      break;
  }
  const std::int32_t card = draw.card;
  SoundMgr* sound = SoundMgr::instance();
  if (draw.ssr()) {
    showSsrNotice(draw.fatesand);
    forLife().after(kDelayHideSSRTips, kSsrSeconds, [this] { delayHideSSRTips(); });
    whileOpen().cancel(kDelayHideTips);
    tipsObj->setActive(false);
    if (sound != nullptr) sound->playEft(sfx::SSR);
    return;
  }
  tipsSSRObj->setActive(false);
  std::string tip = tr("get") + CardData::getInfo(card, true);
  if (run.genius.isGambler) {
    tip += "\n(" + run.chanceAry[static_cast<std::size_t>(card)] + ")";
  }
  showTip(tip, kTipSeconds, card > CardData::SSR, card);
  if (sound != nullptr) sound->playEft(sfx::DRAWCARD);
}

void UIGameMain::showSsrNotice(std::optional<float> fatesand) {
  if (fatesand) ssrFatesandTxt->setText("+" + shortest(*fatesand));
  playMovement("ssrIn");
}

void UIGameMain::endCombo() {
  const ComboResult result = comboResult(pd());
  Reporter::ofGame().comboResult(result);
  if (result.newRecord) showNewRecord();
  alert(tr("comboresult", {std::to_string(result.money)}) + std::to_string(result.ssrHeld) + "%",
        [] {
          if (UIMgr* screens = UIMgr::instance()) screens->showPanel(panels::kTitle);
        });
  updatePlayerState();
}

// ---- Supplies ----

void UIGameMain::eatFood() {
  if (const CareOutcome ate = pd().eat(game().random()); ate.done) {
    playComic(kComicEat);
    updatePlayerState();
    showNeedChange(ate.change);
    if (SoundMgr* sound = SoundMgr::instance()) sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  } else {
    playButtonSound();
    playRefusalSound();
    alert(tr("tip_nofood"));
  }
}

void UIGameMain::drinkWater() {
  if (const CareOutcome drunk = pd().drink(game().random()); drunk.done) {
    playComic(kComicDrink);
    updatePlayerState();
    showNeedChange(drunk.change);
    if (SoundMgr* sound = SoundMgr::instance()) {
      sound->playSingleEft(sfx::DRINK, sfx::SINGLE_DEFAULT);
    }
  } else {
    playButtonSound();
    playRefusalSound();
    alert(tr("tip_nowater"));
  }
}

void UIGameMain::calmDown() {
  playButtonSound();
  if (const CareOutcome calmed = pd().calm(game().random()); calmed.done) {
    playComic(kComicCalmDown);
    updatePlayerState();
    showNeedChange(calmed.change);
  } else {
    playRefusalSound();
    alert(tr("tip_notranquilizer"));
  }
}

void UIGameMain::treatment() {
  playButtonSound();
  const CareOutcome treated = pd().treat();
  if (treated.why == Refusal::notSick) {
    playRefusalSound();
    alert(tr("tip_nosick"));
  } else if (!treated.done) {
    playRefusalSound();
    alert(tr("tip_nomedic", {CardData::getInfo(treated.card, true)}));
  } else {
    setMusicPitch(1.0f);
    alert(tr("tip_fixSick"), [this] { playComic(kComicTreament); });
    updatePlayerState();
    Reporter::ofGame().cared(treated);
  }
}

// ---- The end of the day ----

void UIGameMain::nextDay() {
  // A refused press does nothing at all, not even the button sound.
  if (!nightMayStart()) return;
  // A night after a death (a revived run's) darkens at full speed again.
  if (AnimationController* night = nightAnimator()) night->setSpeed(1.0);
  playMovement("nextDay");
  playButtonSound();
}

bool UIGameMain::nightMayStart() const {
  if (animator->activeInHierarchy()) return false;  // a night is under way
  // The fatal draw's castaway is dead, and a run that holds its hundredth
  // SSR is won in a moment: a night now would run on a closed run, write
  // it back to its file and end it a second time.
  if (pd().isDie) {
    log::info("game screen: the castaway is dead; no night follows");
    return false;
  }
  if (forLife().pending(kDelayHideSSRTips) && hasWon(pd())) {
    log::info("game screen: the rescue is on its way; no night follows");
    return false;
  }
  return true;
}

void UIGameMain::tipDisease(Message& msg) {
  // Messages are kept by name, so a second one with the same name replaces the first and is not
  // queued behind it.
  msgDc.insert_or_assign(msg.name, msg);
}

void UIGameMain::showNewRecord() {
  newRecordPt->setActive(true);
  engine::playParticles(*newRecordPt);
}

}  // namespace castaway
