// The game screen's messages to the player: its alerts (boxes of the main
// scene's alert stack that belong to this screen), the tip banner and the
// sub-dialogs' pop-in.

#include <array>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/node_properties.h"
#include "platform/engine/press.h"
#include "platform/time/time_source.h"
#include "screens/run/alert_stack.h"
#include "screens/run/ui_game_main.h"

namespace castaway {

namespace {

// Where the tip banner rests, and how far above it it starts.
constexpr Vec2 kTipRest{0.0f, -26.4f};
// The supply banner's emblem of each supply card (ids 6 to 11, in order).
constexpr std::array<std::string_view, 6> kSupplyEmblems = {
    "tip_supply_food",       "tip_supply_water",          "tip_supply_vitamin",
    "tip_supply_antibiotic", "tip_supply_anti_infective", "tip_supply_tranquilizer"};

}  // namespace

void UIGameMain::alert(std::string_view info, std::function<void()> act) {
  raiseAlert(info, std::move(act));
}

std::vector<engine::NodeId> UIGameMain::openAlerts() const {
  const AlertStack* stack = alerts();
  return stack != nullptr ? stack->openOf(this) : std::vector<engine::NodeId>{};
}

bool UIGameMain::closeTopAlert() {
  AlertStack* stack = alerts();
  return stack != nullptr && stack->answerTopOf(this);
}

std::string_view supplyEmblem(std::int32_t card) {
  if (!CardData::isSupply(card)) return kSupplyEmblems.front();
  return kSupplyEmblems[static_cast<std::size_t>(card - CardData::FOOD)];
}

void UIGameMain::showTip(std::string_view tipInfo, double duration, bool isFood,
                         std::int32_t card) {
  // 1: a second tip restarts the hiding delay from its own duration.
  whileOpen().cancel(kDelayHideTips);
  // 2.
  tipsFoodBg->setActive(isFood);
  tipsCardBg->setActive(!isFood);
  tipsSupplyIcon->setActive(isFood);
  if (isFood) tipsSupplyIcon->setPicture(supplyEmblem(card));
  // 3: shown, then it slides down 50 units into place (the layout's "tipIn").
  tipsObj->setActive(true);
  tipsTxt->setText(tipInfo);
  tipsObj->setPosition(kTipRest);
  playMovement("tipIn");
  // 4.
  whileOpen().after(kDelayHideTips, duration, [this] { tipsObj->setActive(false); });
}

void UIGameMain::showObj(engine::NodeId obj) {
  engine::Node* n = node(obj);
  if (n == nullptr) {
    log::warning("game screen: showObj was given no object to show");
    return;
  }
  const std::string movement = "showObj/" + n->name();
  if (motion().hasMovement(movement)) {
    playMovement(movement);
    return;
  }
  // A dialog the layout gives no movement of its own pops in as they all do.
  n->setActive(true);
  engine::scaleIn(scene(), obj, {0.5f, 0.5f}, {1.0f, 1.0f}, 0.3, Ease::outBack);
}

void UIGameMain::closeObj(engine::NodeId obj) {
  playButtonSound();
  if (engine::Node* n = node(obj)) {
    n->setActive(false);
  } else {
    log::warning("game screen: closeObj was given no object to hide");
  }
}

}  // namespace castaway
