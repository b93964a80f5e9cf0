/*
 * Sells gear levels for fatesand in a window that is reused while its scene lasts. open() copies
 * the title's template node, wraps it in a UIFateGear held by the game and shows it; the first
 * showing also takes up the gear data and attaches the lasting listeners. A toggle picks a row of
 * kGearRows, and that row's member pointers lead both the display and the purchase to the right
 * track. A bought level can also raise card weights in a run in progress. Videos and the daily
 * bonus grant fatesand, announced on whichever screen is current.
 */
#include "screens/meta/ui_fate_gear.h"

#include <any>
#include <array>
#include <memory>
#include <span>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/engine/particles.h"
#include "platform/time/time_source.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/fatesand_gifts.h"
#include "profile/gdata.h"
#include "profile/msg_dispatcher.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/report/reporter.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

// One gear of the window: the toggle's name, its description, its track in
// the fate gear data with the operation that buys its next level, and the
// cards whose draw weight a bought level raises in a run in progress.
struct GearRow {
  std::string_view key;
  std::string_view description;
  // Pointers to members rather than to data: the table is constexpr, and the FateGearData object
  // is supplied when a row is used, as in fateData_->*(row->track).
  FateGearData::Track FateGearData::*track;
  bool (FateGearData::*levelUp)();
  std::array<std::int32_t, 4> cards;
  std::size_t cardCount;
  // The medicines' step changes the chances the game screen shows.
  bool recomputeChances;

  // Limits the fixed array to its filled part: "ssr" gives one card, "medic" four and "earnMoney"
  // an empty span, so the zero padding is not taken for a card.
  std::span<const std::int32_t> runCards() const { return std::span(cards).first(cardCount); }
};

namespace {

// The six gears, in the order their keys are looked up.
// clang-format off
constexpr GearRow kGearRows[] = {
    {"ssr",       "des_gear1", &FateGearData::ssrTrack,   &FateGearData::lvUpSSR,   {CardData::SSR},   1, false},
    {"earnMoney", "des_gear2", &FateGearData::earnTrack,  &FateGearData::lvUpEarn,  {},                0, false},
    {"food",      "des_gear3", &FateGearData::foodTrack,  &FateGearData::lvUpFood,  {CardData::FOOD},  1, false},
    {"water",     "des_gear4", &FateGearData::waterTrack, &FateGearData::lvUpWater, {CardData::WATER}, 1, false},
    {"medic",     "des_gear5", &FateGearData::medicTrack, &FateGearData::lvUpMedic,
     {CardData::M_VC, CardData::M_FEVER, CardData::M_INFCT, CardData::M_MIND}, 4, true},
    {"daily",     "des_gear6", &FateGearData::dailyTrack, &FateGearData::lvUpDaily, {},                0, false},
};
// clang-format on

constexpr std::string_view kFile = "layouts/fateGear.json";
constexpr std::string_view kTopLevelPrice = "---";

// The window of the game, kept with the game's other single objects.
struct FateGearWindow {
  std::unique_ptr<UIFateGear> window;
};

void playEffect(std::string_view clip) {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(clip);
}

}  // namespace

UIFateGear* UIFateGear::instance() {
  FateGearWindow* holder = game().find<FateGearWindow>();
  return holder != nullptr ? holder->window.get() : nullptr;
}

engine::NodeId UIFateGear::open(engine::Scene& scene, engine::NodeId layer, engine::NodeId prb,
                                Alert titleAlert) {
  UIFateGear* window = instance();
  // A window from another scene, or one whose root is gone, is replaced; otherwise the same one is
  // shown again with its selected gear.
  if (window == nullptr || !window->madeIn(scene)) {
    engine::Node* host = scene.find(layer);
    const engine::Node* source = scene.find(prb);
    if (host == nullptr || source == nullptr) {
      log::error("Fate gear: the title has no ", host == nullptr ? "fategearLayer" : "fateGearPrb",
                 "; the window cannot open");
      return {};
    }
    // What the window listens to and plays on is made before the window, so
    // that it is torn down after it.
    MsgCenter::instance();
    ADMgr::instance();
    FateGearData::fateData();
    AchievementMgr::instance();
    gameTime();
    engine::Node& copy = scene.instantiate(*source, *host);
    copy.setName(std::string(kLayout));
    copy.setActive(false);
    FateGearWindow& holder = game().get<FateGearWindow>();
    // The old window goes first; assigning directly would build the new one while the old one and
    // its listeners still lived.
    holder.window.reset();
    holder.window = std::make_unique<UIFateGear>(scene, copy);
    window = holder.window.get();
  }
  // Replaced at each opening, so a reused window alerts through its latest opener.
  window->titleAlert_ = std::move(titleAlert);
  window->show();
  playEffect(sfx::BTN);
  return window->root();
}

// Closes the window without the click sound that close() plays, and does nothing when none is made
// or shown.
void UIFateGear::hide() {
  if (UIFateGear* window = instance(); window != nullptr && window->shown()) {
    window->hideSilently();
  }
}

// The order counts: widgets and handlers are registered before connect(), binding errors are
// copied after it, and the movements' issues are appended to them.
UIFateGear::UIFateGear(engine::Scene& scene, engine::Node& root)
    : scene_(&scene),
      root_(scene, root.id()),
      center_(&MsgCenter::instance()),
      ads_(&ADMgr::instance().dispatcher),
      motion_(scene, root.id(), lifetime_.owner(), operations_) {
  engine::LayoutBinder binder(root, std::string(kFile));
  binder.bind(moneyTxt, "moneyTxt", engine::Need::text);
  binder.bind(desTxt, "desTxt", engine::Need::text);
  binder.bind(LvTxt, "LvTxt", engine::Need::text);
  binder.bind(needMoneyTxt, "needMoneyTxt", engine::Need::text);
  binder.bind(lvUpBtn, "lvUpBtn", engine::Need::button);
  binder.bind(pt, "pt", engine::Need::particles);
  binder.bind(freeBtn, "freeBtn", engine::Need::button);
  for (const GearRow& row : kGearRows) {
    // Pushed in table order, also when a toggle is missing, because selectedRow() uses the index
    // here as the index into kGearRows.
    toggles_.push_back(binder.bound(row.key, engine::Need::toggle));
  }
  binder.handler("onToggleSelected", [this](const engine::HandlerCall& call) {
    onToggleSelected(call.sender, call.value);
  });
  binder.handler("handleLvUp", [this] { handleLvUp(); });
  binder.handler("freeFateSand", [this] { freeFateSand(); });
  binder.handler("close", [this] { close(); });
  binder.connect();
  errors_ = binder.errors();  // logged by the binder
  for (engine::LayoutIssue& issue : motion_.load(std::string(kFile))) {
    errors_.push_back(std::move(issue));
  }
  // Both names are played later, "open" by show() and "close" by hideSilently(), so their absence
  // is reported at construction.
  for (const std::string_view name : {"open", "close"}) {
    if (motion_.hasMovement(name)) continue;
    errors_.push_back({std::string(kFile), root.name(),
                       "needs a movement \"" + std::string(name) + "\", which the layout lacks"});
    log::error("layout: ", errors_.back().text());
  }
  // The gear selected at first is the toggle the layout turns on.
  for (const engine::BoundNode& toggle : toggles_) {
    if (toggle.bound() && toggle->toggle()->value) {
      selectToggle = toggle;
      break;
    }
  }
}

UIFateGear::~UIFateGear() = default;

bool UIFateGear::madeIn(const engine::Scene& scene) const {
  return root_.bound() && scene_ == &scene;
}

bool UIFateGear::shown() const {
  return root_->activeInHierarchy();
}

void UIFateGear::show() {
  // A window whose scene is gone shows nothing until it is made anew.
  if (!root_.bound()) return;
  // Reset at each showing, so the window does not start from where an earlier movement left it.
  root_->setScale({1.0f, 1.0f});
  root_->setPosition(kPlace);
  // Every showing: the gear sound, the music dips, videos pay out here.
  playEffect(sfx::GEAR);
  motion_.play("open");
  listenForVideos(true);
  if (!created_) creationSteps();
}

void UIFateGear::creationSteps() {
  created_ = true;
  // Set before updateView2(), which returns without writing anything while fateData_ is null.
  fateData_ = &FateGearData::fateData();
  // forLife_ holds what outlasts a hiding, so the balance text keeps up while the window is away;
  // whileShown_ holds the VIDEO_VIEWED listener alone.
  forLife_.listen(*center_, GData::FATESAND_CHANGE,
                  [this](Message& msg) { onFatesandChange(msg); });
  updateView();
  forLife_.after("dailyBonus", kDailyBonusDelay, [this] { dailyBonus(); });
  GData::isOpenFateGear() = true;
  updateView2();
  forLife_.listen(*ads_, ADMgr::VIDEO_CACHED, [this](Message& msg) { showFreeBtn(msg); });
  // A video that was ready before the window was made sends no notice.
  ADMgr& ads = ADMgr::instance();
  AdService* service = ads.service();
  freeBtn->setActive(service != nullptr && service->isAutoVideoReady(ads.PID_ALL_IN_ONE()));
}

void UIFateGear::listenForVideos(bool listen) {
  // Released even when listening starts, so a repeated show() leaves one listener; two would pay a
  // single video twice.
  whileShown_.release();
  if (listen)
    whileShown_.listen(*ads_, ADMgr::VIDEO_VIEWED, [this](Message& msg) { getBonus(msg); });
}

void UIFateGear::hideSilently() {
  // The music comes back up as the window goes.
  motion_.play("close");
  listenForVideos(false);
}

void UIFateGear::close() {
  hideSilently();
  playEffect(sfx::BTN);
}

void UIFateGear::updateView() {
  moneyTxt->setText(GData::fixMoney());
}

const GearRow* UIFateGear::selectedRow() const {
  // Position i here is row i of the table. A selection that matches no bound toggle gives null,
  // and the callers then do nothing.
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    if (toggles_[i].bound() && toggles_[i].id() == selectToggle) return &kGearRows[i];
  }
  return nullptr;
}

void UIFateGear::updateView2() {
  const GearRow* row = selectedRow();
  if (row == nullptr || fateData_ == nullptr) return;
  const FateGearData::Track& track = fateData_->*(row->track);
  updateItem(track.prices, track.values, track.level);
  desTxt->setText(tr(row->description));
}

void UIFateGear::updateItem(std::span<const int> prices, std::span<const int> values, int level) {
  // values[0] belongs to level 0, so six values make 5 the top. At level 2 the text is then "LV
  // 2/5" and the price is prices[3], the cost of reaching level 3.
  const int top = static_cast<int>(values.size()) - 1;
  LvTxt->setText("LV " + std::to_string(level) + "/" + std::to_string(top));
  // Also guards the index below: a price table shorter than the values hides the button instead of
  // being read past its end.
  const bool more =
      level >= 0 && level < top && static_cast<std::size_t>(level) + 1 < prices.size();
  needMoneyTxt->setText(more ? std::to_string(prices[static_cast<std::size_t>(level) + 1])
                             : std::string(kTopLevelPrice));
  lvUpBtn->setActive(more);
}

void UIFateGear::onToggleSelected(engine::NodeId toggle, bool on) {
  if (!on) return;
  selectToggle = toggle;
  updateView2();
}

void UIFateGear::handleLvUp() {
  const GearRow* row = selectedRow();
  if (row == nullptr || fateData_ == nullptr) return;
  FateGearData::Track& track = fateData_->*(row->track);
  // The button is hidden at the top level; "not enough fatesand" would be
  // the wrong thing to say there.
  if (track.level >= track.topLevel()) {
    log::info("Fate gear: \"", row->key, "\" is at its top level; nothing to buy");
    return;
  }
  // Read before the purchase changes the track; the difference afterwards is the step. A value
  // going from 4 to 6 raises the weights by 2.
  const int before = track.value();
  if (!(fateData_->*(row->levelUp))()) {
    alertOnCurrent(tr("tip_notfatesand"));
    return;
  }
  playEffect(sfx::LEVER);
  engine::playParticles(*pt);
  updateView2();
  runEffect(*row, track.value() - before);
  Reporter::ofGame().gearLevelBought();
}

void UIFateGear::runEffect(const GearRow& row, int step) const {
  PlayerData& run = PlayerData::instance();
  if (run.isDie || row.cardCount == 0) return;
  for (const std::int32_t card : row.runCards()) run.increaseCardWeight(card, step);
  // Comes after the weights are raised, so that the chances are worked out from the new ones.
  if (row.recomputeChances) run.getChance();
}

void UIFateGear::freeFateSand() {
  playEffect(sfx::BTN);
  ADMgr& ads = ADMgr::instance();
  // Asks for the video and pays nothing yet; the payment comes in getBonus(), when VIDEO_VIEWED
  // arrives with this same scenario id.
  ads.showBonusVideo(ads.SID_FS());
}

void UIFateGear::getBonus(Message& msg) {
  // The title may hide the window without telling it; a hidden window
  // receives no reward.
  if (!shown()) {
    listenForVideos(false);
    return;
  }
  const std::string* scenario = std::any_cast<std::string>(&msg.data);
  // The achievement list's videos arrive on the same dispatcher; the scenario id tells them apart,
  // and data of another type casts to null.
  if (scenario == nullptr || *scenario != ADMgr::instance().SID_FS()) return;
  const float amount = grantVideoFatesand();
  alertOnCurrent(tr("fatesand") + " +" + std::to_string(static_cast<int>(amount)));
}

void UIFateGear::showFreeBtn(Message& msg) {
  const auto* flags = std::any_cast<std::array<bool, 2>>(&msg.data);
  if (flags == nullptr) {
    log::warning("Fate gear: a \"", ADMgr::VIDEO_CACHED, "\" notice without its two flags; the ",
                 "free button stays as it is");
    return;
  }
  // One true flag is enough: {false, true} shows the button, {false, false} hides it.
  freeBtn->setActive((*flags)[0] || (*flags)[1]);
}

void UIFateGear::onFatesandChange(Message&) {
  updateView();
}

void UIFateGear::dailyBonus() {
  if (!GData::newUser() || fateData_ == nullptr) return;
  // No value means nothing was claimed, and the player sees no alert.
  if (const std::optional<float> amount = claimDailyBonus(game().clock().localNow())) {
    alertOnCurrent(tr("dailybonus_des", {shortestFloatText(*amount)}));
  }
}

// The title comes first, if it is current and gave a callback; without one the check moves on to
// the game screen and ends in the log.
void UIFateGear::alertOnCurrent(std::string_view info) const {
  UIMgr* mgr = UIMgr::instance();
  const I_UIPanel* current = mgr != nullptr ? mgr->curPanel : nullptr;
  if (current != nullptr && current == mgr->panel(panels::kTitle) && titleAlert_) {
    titleAlert_(info);
    return;
  }
  if (UIGameMain* gameScreen = current != nullptr ? mgr->gameMain() : nullptr;
      gameScreen != nullptr && current == gameScreen) {
    gameScreen->alert(info);
    return;
  }
  log::info("Fate gear: no screen to show \"", info, "\"");
}

}  // namespace castaway
