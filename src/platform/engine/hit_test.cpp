#include "platform/engine/hit_test.h"

#include "platform/engine/press.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

namespace {

// Walks the tree in drawing order; the last match wins, so a later hit
// (pressable, blocking or a scroll view) replaces an earlier one. The
// children of a scroll view count only inside the view.
void visit(const Node& node, const Placement& placement, Vec2 point, const Node*& best) {
  if (!node.active() || node.isTemplate() || !node.inputEnabled()) return;
  const bool pressable = canPress(node);
  const bool inside = placement.apply(node.localRect()).contains(point);
  if (pressable && placement.apply(node.pressRect()).contains(point)) {
    best = &node;
  } else if ((node.blocksInput() || node.scroll() != nullptr) && inside) {
    best = &node;
  }
  if (node.scroll() != nullptr && !inside) return;
  for (const Node* child : node.children()) {
    visit(*child, placement.then(node.childOrigin(*child), child->scale()), point, best);
  }
}

}  // namespace

Hit hitAt(const Node& root, Vec2 canvasPoint) {
  // What lies off the screen cannot be pressed.
  if (!root.scene().screen().contains(canvasPoint)) return {};
  if (!root.activeInHierarchy()) return {};
  const Node* best = nullptr;
  visit(root, root.placement(), canvasPoint, best);
  if (best == nullptr) return {};
  Hit hit;
  if (canPress(*best)) hit.press = const_cast<Node*>(best);
  hit.scroll = enclosingScrollView(*best);
  return hit;
}

Node* hitTest(const Node& root, Vec2 canvasPoint) {
  return hitAt(root, canvasPoint).press;
}

}  // namespace castaway::engine
