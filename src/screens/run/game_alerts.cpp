// The game screen's messages to the player: alert boxes, the tip banner and
// the sub-dialogs' pop-in.

#include <string>

#include "platform/core/log.h"
#include "platform/engine/node_properties.h"
#include "platform/engine/press.h"
#include "platform/time/time_source.h"
#include "screens/run/ui_game_main.h"

namespace castaway {

namespace {

// Where alert boxes say their movements come from, in a log line.
constexpr std::string_view kLayoutFile = "layouts/gamePanel.json";
// The alert template's movement that pops a new box in.
constexpr std::string_view kAlertIn = "open";
// Where the tip banner rests, and how far above it it starts.
constexpr Vec2 kTipRest{0.0f, -26.4f};

}  // namespace

void UIGameMain::alert(std::string_view info, std::function<void()> act) {
  engine::Node* layer = node(alertLayer);
  const engine::Node* box = node(alertPrb);
  if (layer == nullptr || box == nullptr) {
    log::error("game screen: no alert box to show \"", info, "\"");
    return;
  }
  // 1: a box over the whole screen.
  engine::Node& copy = scene().instantiate(*box, *layer);
  copy.setScale({1.0f, 1.0f});
  copy.setPosition({0.0f, 0.0f});
  copy.setStretch(engine::Stretch::screen);
  copy.setSize({0.0f, 0.0f});
  copy.setActive(true);
  const engine::NodeId id = copy.id();
  // 2, 3: OK runs the action, then the box goes.
  if (engine::Node* ok = copy.find("content/ok"); ok != nullptr && ok->button() != nullptr) {
    if (act) ok->button()->clicks.replace(std::move(act));
    ok->button()->clicks.add([this, id] {
      scene().destroy(id);
      alertMotions_.erase(id);
    });
  }
  // 4: its first child pops in, as the template's movement says.
  auto motion = std::make_unique<PanelMotion>(scene(), id, owner(), operations());
  motion->load(std::string(kLayoutFile));
  if (motion->hasMovement(kAlertIn)) motion->play(kAlertIn);
  alertMotions_[id] = std::move(motion);
  // 5.
  if (engine::Node* text = copy.find("content/info")) text->setText(info);
}

std::vector<engine::NodeId> UIGameMain::openAlerts() const {
  std::vector<engine::NodeId> out;
  if (const engine::Node* layer = node(alertLayer)) {
    for (const engine::Node* box : layer->children()) out.push_back(box->id());
  }
  return out;
}

bool UIGameMain::closeTopAlert() {
  const std::vector<engine::NodeId> alerts = openAlerts();
  if (alerts.empty()) return false;
  const engine::Node* box = node(alerts.back());
  engine::Node* ok = box != nullptr ? box->find("content/ok") : nullptr;
  if (ok == nullptr || !engine::press(scene(), ok->id())) {
    // A box without its button still goes.
    scene().destroy(alerts.back());
    alertMotions_.erase(alerts.back());
  }
  return true;
}

void UIGameMain::showTip(std::string_view tipInfo, double duration, bool isFood) {
  Scheduler& timers = gameTime().timers();
  // 1: a second tip restarts the hiding delay from its own duration.
  timers.cancel(owner(), kDelayHideTips);
  engine::Node* banner = node(tipsObj);
  if (banner == nullptr) return;
  // 2.
  if (engine::Node* food = banner->find("bgfood")) food->setActive(isFood);
  if (engine::Node* card = banner->find("bgC")) card->setActive(!isFood);
  // 3: shown, then it slides down 50 units into place (the layout's "tipIn").
  banner->setActive(true);
  setText(tipsTxt, tipInfo);
  banner->setPosition(kTipRest);
  playMovement("tipIn");
  // 4.
  timers.schedule(owner(), kDelayHideTips, duration, [this] { setShown(tipsObj, false); });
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
