#include "platform/engine/press.h"

#include <vector>

#include "platform/core/log.h"

namespace castaway::engine {

namespace {

void showGraphic(Node& node, bool on) {
  const Toggle* toggle = node.toggle();
  if (toggle == nullptr || toggle->graphic.empty()) return;
  if (Node* graphic = node.find(toggle->graphic)) graphic->setActive(on);
}

void notifyChange(Scene& scene, NodeId id, bool value) {
  const Node* node = scene.find(id);
  if (node == nullptr || node->toggle() == nullptr) return;
  const std::vector<Toggle::Handler> handlers = node->toggle()->changed;
  for (const Toggle::Handler& handler : handlers) {
    if (!scene.alive(id)) return;
    if (handler) handler(value);
  }
}

}  // namespace

bool canPress(const Node& node) {
  const bool pressable = (node.button() != nullptr && node.button()->pressable) ||
                         (node.toggle() != nullptr && node.toggle()->pressable) ||
                         (node.slider() != nullptr && node.slider()->pressable);
  return pressable && node.activeInHierarchy();
}

bool press(Scene& scene, NodeId id) {
  Node* node = scene.find(id);
  if (node == nullptr || !canPress(*node)) return false;
  if (const Button* button = static_cast<const Node*>(node)->button()) {
    // Handlers after one that destroyed the button belong to a button that is gone.
    button->clicks.run([&scene, id] { return scene.alive(id); });
    return true;
  }
  // A slider takes its value from where it is pressed and dragged (the
  // engine's pointer input); a completed press adds nothing.
  if (node->toggle() == nullptr) return true;
  const Toggle& toggle = *static_cast<const Node*>(node)->toggle();
  if (toggle.value && !toggle.group.empty()) return true;  // the chosen one of a group stays on
  setToggleValue(*node, !toggle.value, true);
  return true;
}

bool setToggleValue(Node& node, bool value, bool notify) {
  Toggle* toggle = node.toggle();
  if (toggle == nullptr) {
    log::warning("scene: ", node.path(), " has no toggle");
    return false;
  }
  if (toggle->value == value) {
    showGraphic(node, value);
    return true;
  }
  toggle->value = value;
  showGraphic(node, value);
  Scene& scene = node.scene();
  const NodeId id = node.id();
  // Turning one on turns the others of its group off first, so handlers see
  // the group in its final state.
  std::vector<NodeId> switchedOff;
  if (value && !toggle->group.empty() && node.parent() != nullptr) {
    const std::string group = toggle->group;
    for (Node* sibling : node.parent()->children()) {
      if (sibling == &node) continue;
      const Toggle* other = static_cast<const Node*>(sibling)->toggle();
      if (other == nullptr || other->group != group || !other->value) continue;
      sibling->toggle()->value = false;
      showGraphic(*sibling, false);
      switchedOff.push_back(sibling->id());
    }
  }
  if (!notify) return true;
  for (const NodeId off : switchedOff) notifyChange(scene, off, false);
  notifyChange(scene, id, value);
  return true;
}

}  // namespace castaway::engine
