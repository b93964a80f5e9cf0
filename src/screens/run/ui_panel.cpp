/*
 * Gives panels their shared life cycle. bind and bindMotion tie a panel to its layout, open and
 * close play its movements, and initData fills it and runs the one-time start. Clip events reach
 * the controller through operations_, which motion_ is given when the panel is made.
 */
#include "screens/run/ui_panel.h"

#include "platform/core/log.h"
#include "screens/run/alert_stack.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

// motion_ is built from lifetime_ and operations_, so both must stay declared before it in the
// class.
UIPanel::UIPanel(engine::Scene& scene, engine::NodeId root)
    : scene_(scene), root_(root), motion_(scene, root, lifetime_.owner(), operations_) {}

engine::Node* UIPanel::content() {
  return scene_.find(root_);
}

void UIPanel::open() {
  root()->setInputEnabled(true);
  playMovement("open");
}

// A closed panel takes no more presses, also while it is still sliding or
// fading away: a tap then belongs to the screen that replaces it.
void UIPanel::close() {
  root()->setInputEnabled(false);
  playMovement("close");
  // Drops the delayed calls made while open but not the closing movement, which belongs to the
  // owner from lifetime_.
  whileOpen_.release();
}

void UIPanel::initData() {
  // On a first showing this can run before start, so a refresh must not rely on what start sets
  // up.
  refresh();
  startIfActive();
}

void UIPanel::bind(engine::LayoutBinder& binder) {
  binder.handler("closeObj", [this](const engine::HandlerCall& call) {
    // The argument is looked up at the press; if the node is gone, closeObj gets null, logs a
    // warning and still clicks.
    if (UIMgr* mgr = UIMgr::instance()) mgr->closeObj(scene_.find(call.argument));
  });
}

std::vector<engine::LayoutIssue> UIPanel::bindMotion(const std::string& file) {
  std::vector<engine::LayoutIssue> issues = motion_.load(file);
  const std::string path = root()->name();
  // Missing names are all collected, not just the first, so one load reports everything the layout
  // lacks.
  for (const std::string& name : movementsNeeded()) {
    if (motion_.hasMovement(name)) continue;
    issues.push_back({file, path, "needs a movement \"" + name + "\", which the layout lacks"});
    log::error("layout: ", issues.back().text());
  }
  for (const std::string& name : animatorsNeeded()) {
    if (motion_.animator(name) != nullptr) continue;
    issues.push_back(
        {file, path, "needs an animator \"" + name + "\", which 'animators' does not declare"});
    log::error("layout: ", issues.back().text());
  }
  return issues;
}

void UIPanel::operation(std::string name, std::function<void()> run) {
  operations_.add(std::move(name), std::move(run));
}

void UIPanel::startIfActive() {
  if (started_ || !root()->activeInHierarchy()) return;
  // Set before start runs, so a start that leads back here does not run twice.
  started_ = true;
  start();
}

AlertStack* UIPanel::alerts() const {
  const UIMgr* mgr = UIMgr::instance();
  return mgr != nullptr ? mgr->alerts() : nullptr;
}

engine::NodeId UIPanel::raiseAlert(std::string_view info, std::function<void()> act) {
  AlertStack* stack = alerts();
  if (stack == nullptr) {
    log::error(root()->name(), ": no alert stack to show \"", info, "\"");
    return {};
  }
  return stack->alert(this, info, std::move(act));
}

void UIPanel::playButtonSound() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

void UIPanel::playRefusalSound() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::REFUSE);
}

}  // namespace castaway
