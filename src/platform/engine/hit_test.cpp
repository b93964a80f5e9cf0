#include "platform/engine/hit_test.h"

#include "platform/engine/press.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

namespace {

// Walks the tree in drawing order; the last match wins, so a later hit
// (pressable or blocking) replaces an earlier one.
void visit(const Node& node, const Placement& placement, Vec2 point, const Node*& best) {
  if (!node.active() || node.isTemplate()) return;
  const bool pressable = canPress(node);
  if ((pressable || node.blocksInput()) && placement.apply(node.localRect()).contains(point)) {
    best = &node;
  }
  for (const Node* child : node.children()) {
    visit(*child, placement.then(node.childOrigin(*child), child->scale()), point, best);
  }
}

// The part of canvas space a player sees, centred on the origin.
constexpr Rect kVisibleCanvas{-kCanvasSize.x * 0.5f, -kCanvasSize.y * 0.5f, kCanvasSize.x,
                              kCanvasSize.y};

}  // namespace

Node* hitTest(const Node& root, Vec2 canvasPoint) {
  if (!kVisibleCanvas.contains(canvasPoint)) return nullptr;
  if (!root.activeInHierarchy()) return nullptr;
  const Node* best = nullptr;
  visit(root, root.placement(), canvasPoint, best);
  if (best == nullptr || !canPress(*best)) return nullptr;
  return const_cast<Node*>(best);
}

}  // namespace castaway::engine
