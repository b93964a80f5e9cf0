/*
 * Runs the achievement list and its toast. bind() finds the nodes and makes one AchievementItem
 * per row; start() then attaches the listeners, and showUI() refills the rows from AchievementMgr
 * at each opening. Unlocks and collected rewards arrive as notices and pass through tip(), which
 * plays a toast at once or queues it behind the running one. A tripled reward goes by way of
 * curItem: the row waiting there gets its reward when ADMgr reports its scenario's video as
 * viewed.
 */
#include "screens/meta/ui_achievement.h"

#include <any>
#include <utility>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/engine/node_properties.h"
#include "platform/loc/term_keys.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "services/ads/ad_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

// Which controller intc() answers, per game.
struct CurrentAchievementUI {
  UIAchievement* screen = nullptr;
};

void playEffect(std::string_view clip) {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(clip, false, 1.0f, 1.0f);
}

}  // namespace

// Looks up with find(), so asking does not create the holder; null also follows once the current
// controller is destroyed.
UIAchievement* UIAchievement::intc() {
  const CurrentAchievementUI* current = game().find<CurrentAchievementUI>();
  return current != nullptr ? current->screen : nullptr;
}

UIAchievement::UIAchievement(engine::Scene& scene, engine::NodeId root)
    : scene_(scene), root_(root) {
  game().get<CurrentAchievementUI>().screen = this;
}

UIAchievement::~UIAchievement() {
  if (CurrentAchievementUI* current = game().find<CurrentAchievementUI>()) {
    // Clears the entry only if it is still this one, so destroying an old controller after a new
    // one was made leaves the new one reachable.
    if (current->screen == this) current->screen = nullptr;
  }
}

void UIAchievement::bind(engine::LayoutBinder& binder) {
  binder.bind(toastObj, "toastObj");
  binder.bind(tipTxt, "toastLane/toastObj/tipTxt", engine::Need::text);
  binder.bind(listObj, "listObj");
  binder.bind(listContent, "listContent");
  // Kept before any pop-in changes it: showUI() and close() both return the list to this scale.
  listScale_ = listObj->scale();

  // Every child of the list's content is a row ("item1" …), bound once.
  for (const engine::Node* rowNode : listContent->children()) {
    // Builds the row's path from below: "item1" in a listContent directly under the root gives
    // "listContent/item1". The root's own name is left out, as the binder's paths start beneath
    // it.
    std::string path = rowNode->name();
    for (const engine::Node* up = &*listContent; up != nullptr && up != binder.root();
         up = up->parent()) {
      path = up->name() + "/" + path;
    }
    auto row = std::make_unique<AchievementItem>(scene_, rowNode->id());
    row->bind(binder, path);
    items_.push_back(std::move(row));
  }

  binder.handler("close", [this] { close(); });
  // The sender is a node inside a row, so itemOf() finds the row it belongs to.
  binder.handler("getBonus", [this](const engine::HandlerCall& call) {
    if (AchievementItem* row = itemOf(call.sender)) row->getBonus();
  });
  binder.handler("showBonusX3Ad", [this](const engine::HandlerCall& call) {
    if (AchievementItem* row = itemOf(call.sender)) row->showBonusX3Ad();
  });
}

void UIAchievement::start() {
  // A second call would add another VIDEO_VIEWED listener to connections_.
  if (started_) return;
  started_ = true;
  listening_.emplace(
      this, [this](const std::string& id) { Instance_achievementUnlock(id); },
      [this](int rewardNumber) { Instance_achievementBonus(rewardNumber); });
  connections_.listen(ADMgr::instance().dispatcher, ADMgr::VIDEO_VIEWED,
                      [this](Message& msg) { getAchievementBonus(msg); });
}

void UIAchievement::showUI() {
  listObj->setActive(true);
  initUI();
  playEffect(sfx::BTN);
  // Back to the layout's scale, also when the last pop-in was cut short.
  pop_.kill();
  pop_ = gameTime().tweens().play(scaleFrom(listObj->owner(), engine::scaleOf(scene_, listObj),
                                            {kListPopFrom, kListPopFrom}, listScale_, kListPop,
                                            Ease::outBack));
}

void UIAchievement::initUI() {
  // Rows are matched by position: the third record fills "item3". The count goes on past the last
  // row, so each surplus record is logged with its own number.
  std::size_t counter = 1;
  for (const AchievementData& record : AchievementMgr::instance().dumpData().entries()) {
    const std::string& id = record.achievementKey;
    // A registry may hold more achievements than the list has rows.
    if (AchievementItem* row = item(counter)) {
      row->updateData(record, id);
      row->achiName->setText(tr(terms::achievementNameKey(id)));
    } else {
      log::warning(counter);
      log::warning("not found :", id);
    }
    ++counter;
  }
}

void UIAchievement::close() {
  // Killed first, or a pop-in still running would go on writing the scale after it is reset below.
  pop_.kill();
  listObj->setActive(false);
  listObj->setScale(listScale_);
  playEffect(sfx::BTN);
}

bool UIAchievement::shown() const {
  const engine::Node* list = scene_.find(listObj);
  return list != nullptr && list->activeInHierarchy();
}

void UIAchievement::tip(std::string_view text, bool playSound) {
  if (seq.isPlaying()) {
    toastList.emplace_back(text);
    return;
  }
  showToast(std::string(text), playSound);
}

void UIAchievement::showToast(const std::string& text, bool playSound) {
  tipTxt->setText(text);
  const engine::BoundNode toast = toastObj;
  toast->setActive(true);
  if (playSound) playEffect(sfx::ACHIEVEMENT_TIP);

  const float x = toast->position().x;
  toast->setPosition({x, kToastShownY});
  const Vec2Property position = engine::positionOf(scene_, toastObj);
  // In a sequence of the controller's own, so its ending never outlives it.
  Sequence toastMove(lifetime_.owner());
  toastMove.append(tweenFromTo(toast->owner(), position, Vec2{x, kToastHiddenY},
                               Vec2{x, kToastShownY}, kToastIn, Ease::outCubic));
  toastMove.interval(kToastHold);
  toastMove.append(
      tweenTo(toast->owner(), position, Vec2{x, kToastHiddenY}, kToastOut, Ease::outCubic));
  toastMove.onComplete([this] { toastEnded(); });
  seq = gameTime().tweens().play(std::move(toastMove));
}

void UIAchievement::toastEnded() {
  log::info("seq completed");
  if (toastList.empty()) return;
  // Taken out before it is shown, and shown directly rather than through tip(), which could queue
  // it again if seq still counted as playing.
  const std::string next = std::move(toastList.front());
  toastList.pop_front();
  showToast(next, true);
}

void UIAchievement::Instance_achievementUnlock(const std::string& id) {
  tip(tr(terms::achievementNameKey(id)), true);
}

void UIAchievement::Instance_achievementBonus(int rewardNumber) {
  // A registry file may hold a tier outside 1 to 3: such a number pays
  // nothing rather than read past the table.
  if (rewardNumber < 1 || rewardNumber > static_cast<int>(bonusAry.size())) {
    log::error("UIAchievement: reward number ", rewardNumber,
               " is outside 1 to 6; no fatesand is paid");
    return;
  }
  // Numbers count from 1, indexes from 0: reward number 4 reads index 3 and pays 6.
  const int amount = bonusAry[static_cast<std::size_t>(rewardNumber - 1)];
  tip(tr("fatesand") + " +" + std::to_string(amount), false);
  GData::addMoney(static_cast<float>(amount));
}

void UIAchievement::getAchievementBonus(Message& msg) {
  const std::string* scenario = std::any_cast<std::string>(&msg.data);
  if (scenario == nullptr || *scenario != ADMgr::instance().SID_ACH() || curItem == nullptr) return;
  AchievementItem* row = curItem;
  // Cleared before paying, so a second notice for the same video finds no waiting row and pays
  // nothing.
  curItem = nullptr;
  row->getBonusX3();
}

AchievementItem* UIAchievement::item(std::size_t number) const {
  const std::string name = "item" + std::to_string(number);
  for (const auto& row : items_) {
    if (row->row()->name() == name) return row.get();
  }
  return nullptr;
}

AchievementItem* UIAchievement::itemOf(engine::NodeId node) const {
  // Climbs from the node itself to the root, testing each ancestor against the rows; a node
  // outside the rows ends in null.
  for (const engine::Node* at = scene_.find(node); at != nullptr; at = at->parent()) {
    for (const auto& row : items_) {
      if (row->row() == at->id()) return row.get();
    }
  }
  return nullptr;
}

}  // namespace castaway
