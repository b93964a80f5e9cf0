#pragma once

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace castaway::engine {

// The node a press at this canvas point goes to: of the shown nodes whose
// rectangle (for a pressable node its press area, Node::pressRect) holds the
// point, the topmost (drawn last: later siblings and children draw over
// earlier ones) that is pressable, unless a node that blocks input or a
// scroll view lies above it. Null when no node takes the press, and for any
// point off the screen: what is slid off-screen cannot be pressed, nor the
// part of a node that sticks out past the edge.
// Likewise nothing under a scroll view is pressed outside the view.
Node* hitTest(const Node& root, Vec2 canvasPoint);

// Where a press lands: the node it presses (as hitTest) and the scroll view
// that would scroll if it turned into a drag (the nearest one at or above
// the topmost node hit); either may be null.
struct Hit {
  Node* press = nullptr;
  Node* scroll = nullptr;
};
Hit hitAt(const Node& root, Vec2 canvasPoint);

}  // namespace castaway::engine
