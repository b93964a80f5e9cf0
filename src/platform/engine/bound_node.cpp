#include "platform/engine/bound_node.h"

#include "platform/engine/scene.h"

namespace castaway::engine {

Node& standInNode() {
  // Under a template, so it is never shown, whatever is done to it; its ids
  // lie far above any scene's, so an id taken from it finds nothing there.
  static Scene limbo(0xF0000000u);
  static Node& standIn = []() -> Node& {
    Node& holder = limbo.create("unbound");
    holder.setTemplate(true);
    Node& node = limbo.create("standIn", holder);
    node.addText();
    node.addImage();
    node.addBar();
    node.addButton();
    node.addToggle();
    node.addSlider();
    node.addParticles();
    node.addScroll();
    return node;
  }();
  return standIn;
}

BoundNode::BoundNode(Scene& scene, NodeId id) : id_(id) {
  if (Node* node = scene.find(id)) {
    node_ = node;
    alive_ = node->owner();
  }
}

}  // namespace castaway::engine
