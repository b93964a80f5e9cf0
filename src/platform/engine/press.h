#pragma once

#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

// Whether a press would reach this node now: it carries a button, toggle or
// slider that is pressable, and it is shown (active up to the root, no template).
bool canPress(const Node& node);

// A completed press (pointer released over the node, or a script's tap).
// A button runs its click list as it stood when the press began, in order,
// leaving out handlers removed meanwhile; if a handler destroys the button
// (or anything above it), the handlers after it do not run, since they
// belong to a button that is gone. A toggle
// flips (see setToggleValue). Returns false, doing nothing, when the node
// cannot be pressed.
bool press(Scene& scene, NodeId id);

// Sets a toggle's value. When it changes: its graphic follows, the change
// handlers run (when `notify`), and turning it on turns off the other toggles
// of its group under the same parent, which notify too. Returns false when
// the node has no toggle.
bool setToggleValue(Node& node, bool value, bool notify = true);

}  // namespace castaway::engine
