#include "screens/meta/ui_title_panel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_properties.h"
#include "platform/reporting/tap_sdk_wrap.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/fatesand_gifts.h"
#include "profile/gdata.h"
#include "rules/player_data.h"
#include "screens/meta/app_services.h"
#include "screens/meta/save_notice.h"
#include "screens/meta/ui_achievement.h"
#include "screens/meta/ui_fate_gear.h"
#include "screens/run/alert_stack.h"
#include "screens/run/outside_address.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

constexpr int kEffectChannels = 5;

// Construction of this static object enters the class in the panel registry under the title's
// name, which titlePanel() looks up.
const RegisterPanel<UITitlePanel> registered{panels::kTitle};

// The run files the title looks at on its first start, and what the notice
// calls each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kRunFiles = {{
    {PlayerData::FILE_NORMAL, "saved_run_normal"},
    {PlayerData::FILE_HARD, "saved_run_hard"},
    {PlayerData::FILE_SURVIVE, "saved_run_survive"},
}};

// A float as the player reads an amount: the shortest form, so a whole
// amount shows without decimals ("10", "12.5").
std::string shortNumber(float value) {
  return shortestFloatText(value);
}

// What the damaged-file notice calls a saved part ("fatesand" → "saved_fatesand").
std::string partName(const LoadFailure& failure) {
  // Run files share one failure kind and are told apart by file name; a name not in kRunFiles is
  // called the normal run.
  if (failure.what == "run") {
    for (const auto& [file, key] : kRunFiles) {
      if (failure.error.name == file) return tr(key);
    }
    return tr("saved_run_normal");
  }
  // Builds the translation key from the part's name, with spaces turned to underscores: "a b"
  // becomes "saved_a_b". Only the English texts are asked whether the key exists; without it the
  // part gets the general name.
  std::string key = "saved_" + failure.what;
  for (char& c : key) c = c == ' ' ? '_' : c;
  if (game().localization().has(key, "English")) return tr(key);
  return tr("saved_other");
}

void showPanel(std::string_view name) {
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(name);
}

}  // namespace

// The screen manager's typed way to the title, kept with the title so the
// run screens need not know it.
UITitlePanel* UIMgr::titlePanel() const {
  // Null both when there is no such panel and when the panel is of another class.
  return dynamic_cast<UITitlePanel*>(panel(panels::kTitle));
}

UITitlePanel::~UITitlePanel() = default;

void UITitlePanel::open() {
  UIPanel::open();
  // start() begins the music the first time; this call brings it back at later openings.
  playMusic();
}

void UITitlePanel::close() {
  UIPanel::close();
  // The gear window is an object of its own inside the title's layer, so closing the title has to
  // hide it too; that also ends its listening for video rewards.
  UIFateGear::hide();
}

void UITitlePanel::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(fateGearBtn, "fateGearBtn", engine::Need::button);
  binder.bind(continueBtnObj, "continueBtnObj", engine::Need::button);
  binder.bind(titleImg, "titleImg", engine::Need::image);
  binder.bind(fategearLayer, "fategearLayer");
  binder.bind(fateGearPrb, "fateGearPrb");
  binder.bind(muteOn, "toggleSFX/muteOn");
  binder.bind(muteOff, "toggleSFX/muteOff");
  binder.bind(creditsPanel, "creditsPanel");
  binder.bind(edBtn, "edBtn", engine::Need::button);
  binder.bind(moreGames, "moreGames", engine::Need::button);
  binder.bind(challengePanel, "challengePanel");
  binder.bind(challengeBtn, "challengeBtn", engine::Need::button);
  binder.bind(leaderboardBtn, "leaderboardBtn");
  binder.bind(surviveModeConfirmDialog, "surviveModeConfirmDialog");
  binder.bind(hardModeConfirmDialog, "hardModeConfirmDialog");
  binder.bind(loginBtn, "loginBtn", engine::Need::button);
  binder.bind(btnGroup, "btnGroup");
  binder.bind(waitObj, "waitObj");
  binder.bind(versionTxt, "versionTxt", engine::Need::text);
  binder.bind(bg, "bg", engine::Need::image);
  binder.bind(balanceTxt, "challengePanel/body/balanceTxt", engine::Need::text);
  // The price tags say what the mode entries charge.
  for (const auto& [path, kind] :
       {std::pair{"challengePanel/body/enterTradeMode/price", RunKind::trade},
        std::pair{"challengePanel/body/enterCombo100Mode/price", RunKind::combo100}}) {
    binder.bound(path, engine::Need::text)->setText(shortNumber(modeEntry(kind).fee));
  }

  binder.bind(newGame_, "newGameBtn", engine::Need::button);
  newGameY_ = newGame_->position().y;
  continueY_ = continueBtnObj->position().y;
  // A button the layout lacks takes no place in the row.
  constexpr std::array<std::string_view, 4> kRow = {"showRankPanel", "showAchievementUI",
                                                    "fateGearBtn", "showCredits"};
  row_.clear();
  for (const engine::NodeId id : binder.nodes(kRow, engine::Need::button)) {
    row_.emplace_back(scene(), id);
  }
  if (row_.size() >= 2) rowSpacing_ = row_[1]->position().x - row_[0]->position().x;

  links_.clear();
  for (const auto& [path, link] : {std::pair{"creditsPanel/body/rateGame", OutsideLink::store},
                                   std::pair{"creditsPanel/body/mailTo", OutsideLink::feedback},
                                   std::pair{"creditsPanel/body/gotoURL", OutsideLink::website}}) {
    links_.emplace_back(binder.bound(path, engine::Need::button), link);
  }
  if (links_.size() >= 2)
    linkSpacing_ = links_[1].first->position().x - links_[0].first->position().x;
  binder.bind(linkRule_, "creditsPanel/body/linkRule", engine::Need::image);
  binder.bind(creditsInfo_, "creditsPanel/body/info", engine::Need::text);

  settings_ = std::make_unique<SettingsPanel>(scene());
  settings_->bind(binder);
  settingsPanel = settings_->settingsPanel;

  binder.handler("newGameBtn", [this] { newGameBtn(); });
  binder.handler("continueBtn", [this] { continueBtn(); });
  binder.handler("enterHardMode", [this] { enterHardMode(); });
  binder.handler("hardModeNewGame", [this] { hardModeNewGame(); });
  binder.handler("hardModeContinue", [this] { hardModeContinue(); });
  binder.handler("enterSurviveMode", [this] { enterSurviveMode(); });
  binder.handler("surviveModeNewGame", [this] { surviveModeNewGame(); });
  binder.handler("surviveModeContinue", [this] { surviveModeContinue(); });
  binder.handler("enterTradeMode", [this] { enterTradeMode(); });
  binder.handler("enterCombo100Mode", [this] { enterCombo100Mode(); });
  binder.handler("openFateGear", [this] { openFateGear(); });
  binder.handler("showRankPanel", [this] { showRankPanel(); });
  binder.handler("showAchievementUI", [this] { showAchievementUI(); });
  binder.handler("showLeaderboard", [this] { showLeaderboard(); });
  binder.handler("toggleSFX", [this] { toggleSFX(); });
  binder.handler("showCredits", [this] { showCredits(); });
  binder.handler("showChallenge", [this] { showChallenge(); });
  binder.handler("openSettings", [this] { openSettings(); });
  binder.handler("closePanel",
                 [this](const engine::HandlerCall& call) { closePanel(call.argument); });
  binder.handler("playEd", [this] { playEd(); });
  binder.handler("showMoregames", [this] { showMoregames(); });
  binder.handler("rateGame", [this] { rateGame(); });
  binder.handler("mailTo", [this] { mailTo(); });
  binder.handler("gotoURL", [this] { gotoURL(); });
  binder.handler("login", [this] { login(); });
  binder.handler("resizeTitle", [this] { resizeTitle(); });
  operation("dailyBonus", [this] { dailyBonus(); });
  operation("delayResize", [this] { delayResize(); });
}

void UITitlePanel::refresh() {
  continueBtnObj->setActive(PlayerData::hasSaveData());
  refreshFateGearBtn();
  const bool won = GData::hasGameWin();
  edBtn->setActive(won);
  challengeBtn->setActive(won);
  if (GData::hasHardModeWin()) {
    bg->setPicture("nopersonBg");
    bg->image()->preserveAspect = false;
  }
  arrangeButtons();
  if (started()) tellLoadFailures();
}

void UITitlePanel::arrangeButtons() {
  const float y = continueBtnObj->active() ? newGameY_ : continueY_;
  newGame_->setPosition({newGame_->position().x, y});
  std::vector<engine::Node*> shown;
  for (const engine::BoundNode& button : row_) {
    if (button->active()) shown.push_back(&*button);
  }
  if (shown.empty()) return;
  const float first = -rowSpacing_ * static_cast<float>(shown.size() - 1) * 0.5f;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    shown[i]->setPosition({first + rowSpacing_ * static_cast<float>(i), shown[i]->position().y});
  }
}

void UITitlePanel::start() {
  // 1. The profile; the second call decides whether the player is new.
  GData::init();
  GData::initMoney();
  // 2. The sound player, at the volumes the player chose.
  if (SoundMgr* sound = SoundMgr::instance()) sound->init(kEffectChannels);
  SettingsPanel::applyStoredSound();
  // 3. A returning player: the daily bonus, the analytics and more games.
  if (!GData::newUser()) {
    forLife().after("dailyBonus", kDailyBonusDelay, [this] { dailyBonus(); });
    Reporter::ofGame().returningPlayer(GData::deadCount(), GData::maxDays());
    moreGames->setActive(!outsideAddress(OutsideLink::moreGames).empty());
  }
  showLinks();
  // 4. to 8.
  refreshFateGearBtn();
  showMuteFaces();
  playMusic();
  leaderboardBtn->setActive(false);
  versionTxt->setText("v" + std::string(GData::version));
  // 9. Its answer is only logged.
  checkAppServices();
  for (const char* key : {"AC Back", "Escape"}) forLife().key(key, [this] { return back(); });

  // The other saved parts, so that anything unreadable is told now: the
  // achievements and the fate gear load when first reached, the run files
  // are read through, and one that cannot be used is kept aside (its
  // continue button then hides).
  AchievementMgr::instance();
  FateGearData::fateData();
  for (const auto& [file, name] : kRunFiles) PlayerData::checkRunFile(file);
  continueBtnObj->setActive(PlayerData::hasSaveData());
  arrangeButtons();
  tellLoadFailures();
  // Saves that cannot reach the device: told the same way, once.
  const std::string unsaved = progressCannotBeSavedNotice();
  if (!unsaved.empty()) alert(unsaved);
}

void UITitlePanel::playMusic() {
  SoundMgr* sound = SoundMgr::instance();
  // The movement is played only when there is a background track for it to act on.
  if (sound != nullptr && sound->bgm() != nullptr) playMovement("music");
}

void UITitlePanel::refreshFateGearBtn() {
  fateGearBtn->setActive(!GData::newUser() || GData::isOpenFateGear());
  arrangeButtons();
}

void UITitlePanel::showMuteFaces() {
  const SoundMgr* sound = SoundMgr::instance();
  const bool muted = sound != nullptr && sound->isMute();
  muteOn->setActive(muted);
  muteOff->setActive(!muted);
}

engine::NodeId UITitlePanel::alert(std::string_view info, std::function<void()> act) {
  return raiseAlert(info, std::move(act));
}

void UITitlePanel::tellLoadFailures() {
  const std::vector<LoadFailure>& failures = game().loadFailures();
  // Nothing new since the last telling means no alert, so callers need not check first.
  if (toldFailures_ >= failures.size()) return;
  std::vector<std::string> names;
  // Starts at the first failure not yet told: with toldFailures_ at 1 and three failures, entries
  // 1 and 2 are handled. Every one is logged, but two that share a display name are mentioned
  // once.
  for (std::size_t i = toldFailures_; i < failures.size(); ++i) {
    const std::string name = partName(failures[i]);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    log::warning("Title: telling the player that ", failures[i].what,
                 " could not be read: ", failures[i].error.message());
  }
  // Moved on before the alert is made, so the same failures are not announced again.
  toldFailures_ = failures.size();
  std::string list;
  for (const std::string& name : names) {
    // The separator goes before every name but the first, so none trails at the end.
    if (!list.empty()) list += tr("list_separator");
    list += name;
  }
  alert(tr("load_failed", {list}));
}

// Mode entries.

void UITitlePanel::beginAndShow(RunKind kind) {
  // The run is set up before its screen is shown, because the screen reads it.
  beginNewRun(PlayerData::instance(), kind);
  showPanel(modeEntry(kind).openingFirst ? panels::kOpening : panels::kGame);
}

void UITitlePanel::resume(RunKind kind) {
  // runFileName() takes no argument and answers for the current mode, so the mode must be written
  // first.
  writeModeFields(kind);
  const std::optional<std::string_view> file = PlayerData::runFileName();
  // A file that cannot be used is kept aside here and the player told; the
  // fresh run is not shown as if it were the saved one.
  const bool usable = file && PlayerData::checkRunFile(*file);
  // Both steps must succeed: the file has to pass its check, and then load. A mode without a run
  // file fails at the first.
  if (usable && PlayerData::instance().load()) {
    showPanel(panels::kGame);
    return;
  }
  log::warning("Title: the ", runKindName(kind), " run cannot be continued");
  // The continue button may have to go, as its file may just have been set aside. If refresh() has
  // already told the player, the call after it finds nothing new.
  refresh();
  tellLoadFailures();
}

void UITitlePanel::newGameBtn() {
  enterMode(RunKind::normal);
  // A saved run is not thrown away unasked: start again, or continue it
  // (the back key's answer, which loses nothing).
  if (modeEntry(RunKind::normal).askWhenSaved && hasSavedRun(RunKind::normal)) {
    if (AlertStack* stack = alerts()) {
      stack->ask(this, tr("normal_confirm"), {tr("btn_start_again"), [this] { normalNewGame(); }},
                 {tr("btn_continue_run"), [this] { continueBtn(); }});
      playButtonSound();
      return;
    }
  }
  beginAndShow(RunKind::normal);
  playButtonSound();
}

void UITitlePanel::normalNewGame() {
  writeModeFields(RunKind::normal);
  beginAndShow(RunKind::normal);
  playButtonSound();
}

void UITitlePanel::continueBtn() {
  enterMode(RunKind::normal);
  resume(RunKind::normal);
  playButtonSound();
}

void UITitlePanel::enterHardMode() {
  enterMode(RunKind::hard);
  if (hasSavedRun(RunKind::hard)) {
    hardModeConfirmDialog->setActive(true);  // silent: the choice sounds
    return;
  }
  beginAndShow(RunKind::hard);
  playButtonSound();
}

void UITitlePanel::hardModeNewGame() {
  hardModeConfirmDialog->setActive(false);
  writeModeFields(RunKind::hard);
  beginAndShow(RunKind::hard);
  playButtonSound();
}

void UITitlePanel::hardModeContinue() {
  hardModeConfirmDialog->setActive(false);
  resume(RunKind::hard);
  playButtonSound();
}

void UITitlePanel::enterSurviveMode() {
  enterMode(RunKind::survive);
  if (hasSavedRun(RunKind::survive)) {
    surviveModeConfirmDialog->setActive(true);
  } else {
    beginAndShow(RunKind::survive);
  }
  playButtonSound();
}

void UITitlePanel::surviveModeNewGame() {
  surviveModeConfirmDialog->setActive(false);
  beginAndShow(RunKind::survive);
}

void UITitlePanel::surviveModeContinue() {
  surviveModeConfirmDialog->setActive(false);
  resume(RunKind::survive);
}

void UITitlePanel::enterPaidMode(RunKind kind) {
  if (!payEntryFee(kind).paid) {
    alert(tr("tip_notfatesand"));
    playButtonSound();
    return;
  }
  enterMode(kind);
  challengePanel->setActive(false);
  beginAndShow(kind);  // the trade stock before the game screen reads it
  Reporter::ofGame().entered(kind);
  playButtonSound();
}

void UITitlePanel::enterTradeMode() {
  enterPaidMode(RunKind::trade);
}

void UITitlePanel::enterCombo100Mode() {
  enterPaidMode(RunKind::combo100);
}

// The other buttons.

void UITitlePanel::openFateGear() {
  // Made on first use, then shown again; it places itself, scales in and
  // plays the click. Its messages come to this title's alert.
  fateObj = UIFateGear::open(scene(), fategearLayer, fateGearPrb,
                             [this](std::string_view info) { alert(info); });
}

void UITitlePanel::showRankPanel() {
  showPanel(panels::kRecords);
  playButtonSound();
}

void UITitlePanel::showAchievementUI() {
  // The list plays its own sound.
  if (UIAchievement* list = UIAchievement::intc()) {
    list->showUI();
  } else {
    log::warning("Title: the achievement list is not part of this game");
  }
}

void UITitlePanel::showLeaderboard() {
  AchievementMgr::instance().showLeaderboardUI();
}

void UITitlePanel::toggleSFX() {
  playButtonSound();  // before muting: muting is heard, unmuting is not
  SoundMgr* sound = SoundMgr::instance();
  if (sound == nullptr) return;
  sound->mute(!sound->isMute());
  // Copied back from the player after the change, so the profile stores the state that is actually
  // heard.
  GData::isMute() = sound->isMute();
  showMuteFaces();
}

void UITitlePanel::popIn(const engine::BoundNode& panel) {
  panel->setActive(true);
  // The backdrop stays; its body pops in from half its size.
  engine::Node* body = panel->child(0) != nullptr ? panel->child(0) : &*panel;
  engine::scaleIn(scene(), body->id(), {kPopFrom, kPopFrom}, {1.0f, 1.0f}, kPopSeconds,
                  Ease::outBack);
}

void UITitlePanel::showCredits() {
  popIn(creditsPanel);
  playButtonSound();
}

void UITitlePanel::showChallenge() {
  balanceTxt->setText(tr("challenge_balance", {GData::fixMoney()}));
  popIn(challengePanel);
  playButtonSound();
}

void UITitlePanel::openSettings() {
  // Done before the panel appears, so it does not open with outdated settings.
  settings_->refresh();
  popIn(settingsPanel);
  playButtonSound();
}

bool UITitlePanel::back() {
  const UIMgr* mgr = UIMgr::instance();
  if (mgr == nullptr || mgr->curPanel != this) return false;
  // The main scene's boxes are drawn over everything: the stack answers
  // them before the title hears the key, and here too, should a box have
  // come before the title took its keys.
  if (AlertStack* stack = alerts(); stack != nullptr && stack->answerTop()) return true;
  // The achievement list is drawn over the whole title.
  if (UIAchievement* list = UIAchievement::intc(); list != nullptr && list->shown()) {
    list->close();
    return true;
  }
  // Later in the layout is drawn over earlier: the topmost first.
  if (UIFateGear* gear = UIFateGear::instance(); gear != nullptr && gear->shown()) {
    gear->close();  // as its own close button: the music comes back with the click
    return true;
  }
  for (const engine::BoundNode& panel : {surviveModeConfirmDialog, hardModeConfirmDialog,
                                         settingsPanel, creditsPanel, challengePanel}) {
    if (panel->activeInHierarchy()) {
      closePanel(panel);
      return true;
    }
  }
  return false;
}

void UITitlePanel::showLinks() {
  // The credits' row of links: those with an address, side by side and
  // centred at the layout's spacing.
  std::vector<engine::Node*> shown;
  for (const auto& [button, link] : links_) {
    if (!button.bound()) continue;
    const bool set = !outsideAddress(link).empty();
    button->setActive(set);
    if (set) shown.push_back(&*button);
  }
  const float first = -linkSpacing_ * static_cast<float>(shown.size()) * 0.5f + linkSpacing_ * 0.5f;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    shown[i]->setPosition({first + linkSpacing_ * static_cast<float>(i), shown[i]->position().y});
  }
  // Without a link the row's band and the rule above it go, and the text
  // reaches down to where the row's buttons ended.
  if (!shown.empty() || links_.empty() || !linkRule_.bound() || !creditsInfo_.bound()) return;
  linkRule_->setActive(false);
  const engine::Node& row = *links_.front().first;
  const float rowBottom = row.position().y - row.size().y * 0.5f;
  const Vec2 size = creditsInfo_->size();
  const Vec2 at = creditsInfo_->position();
  const float top = at.y + size.y * 0.5f;
  if (rowBottom >= top) return;
  creditsInfo_->setSize({size.x, top - rowBottom});
  creditsInfo_->setPosition({at.x, (top + rowBottom) * 0.5f});
}

void UITitlePanel::closePanel(engine::NodeId panel) {
  // The layout's argument (any node of the title), or a sub-panel of back().
  if (engine::Node* shown = node(panel)) {
    shown->setActive(false);
  } else {
    log::warning("Title: closePanel was given no panel to hide");
  }
}

void UITitlePanel::playEd() {
  showPanel(panels::kEnding);
}

void UITitlePanel::showMoregames() {
  ADMgr::instance().showMoreGames();
  playButtonSound();
  openAddress("more games", outsideAddress(OutsideLink::moreGames));
}

void UITitlePanel::openAddress(std::string_view what, std::string_view address) {
  // The log names the kind of target, not the address itself.
  log::info("Title: opening the ", what);
  openOutsideAddress(address);
}

void UITitlePanel::rateGame() {
  openAddress("store page", outsideAddress(OutsideLink::store));
}

void UITitlePanel::mailTo() {
  openAddress("feedback mail", outsideAddress(OutsideLink::feedback));
}

void UITitlePanel::gotoURL() {
  openAddress("web site", outsideAddress(OutsideLink::website));
}

void UITitlePanel::login() {
  waitObj->setActive(true);
  loginBtn->setActive(false);
  // The service may answer after the title is gone; then nothing happens.
  const Owner alive = owner();
  TapSDKWrap::intc().Login(
      [this, alive] {
        if (!alive.alive()) return;
        waitObj->setActive(false);
        btnGroup->setActive(true);
      },
      [this, alive] {
        if (!alive.alive()) return;
        loginBtn->setActive(true);
        waitObj->setActive(false);
      });
}

void UITitlePanel::resizeTitle() {
  forLife().after("delayResize", kResizeDelay, [this] { delayResize(); });
}

void UITitlePanel::delayResize() {
  engine::Engine* engine = game().find<engine::Engine>();
  if (engine == nullptr) return;
  Vec2 size;
  if (engine->nativeSize(titleImg->image()->picture, size)) titleImg->setSize(size);
}

void UITitlePanel::dailyBonus() {
  if (const std::optional<float> amount = claimDailyBonus(game().clock().localNow())) {
    alert(tr("dailybonus_des", {shortNumber(*amount)}));
  }
  // The stored date may be what could not be read.
  tellLoadFailures();
}

}  // namespace castaway
