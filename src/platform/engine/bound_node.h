#pragma once

#include "platform/engine/node.h"
#include "platform/engine/node_id.h"
#include "platform/time/owner.h"

namespace castaway::engine {

class Scene;

// The stand-in of every unbound handle: hidden (under a template), every
// widget, in a scene of its own whose ids no other scene's node has.
Node& standInNode();

// A node a controller bound from its layout (LayoutBinder::bind): a handle
// that is used directly, `moneyTxt->setText(...)`, with no check at the
// call. It watches its node, as every handle of the time layer does, so a
// node that is gone (or whose scene is gone) is never reached. When there is
// no node (the layout lacked it, which the binder reported as a start-up
// error naming the file and the path, or it was destroyed since), the handle
// stands on a stand-in: a hidden node outside every game's scene that
// carries every kind of widget, where what a controller writes is never
// shown and from which it reads defaults. So a damaged layout costs the
// missing part, not the game.
//
// A node that may rightly be missing (made on first use, looked up at run
// time) is no BoundNode: it stays a NodeId, found and checked where used.
class BoundNode {
 public:
  BoundNode() = default;
  // The node of that id in `scene`; the stand-in when there is none.
  BoundNode(Scene& scene, NodeId id);

  Node& operator*() const { return get(); }
  Node* operator->() const { return &get(); }
  Node& get() const { return alive_.alive() ? *node_ : standInNode(); }

  NodeId id() const { return id_; }
  // Handles are passed where a NodeId is asked (a press, a lookup).
  operator NodeId() const { return id_; }  // NOLINT(google-explicit-constructor)
  // Whether the node is there: false on the stand-in.
  bool bound() const { return alive_.alive(); }

 private:
  Node* node_ = nullptr;
  Owner alive_;
  NodeId id_;
};

}  // namespace castaway::engine
