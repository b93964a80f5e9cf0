#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/canvas_view.h"
#include "platform/engine/node.h"

namespace castaway::engine {

// The tree of nodes the game shows. It owns every node, hands out ids that
// are never reused, and counts changes so the main loop draws only when
// something changed.
class Scene {
 public:
  Scene();
  // A scene whose ids all lie above `idBase`, so that none of its nodes can
  // be taken for a node of an ordinary scene by its id (the stand-in of
  // unbound handles, bound_node.h).
  explicit Scene(std::uint32_t idBase);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The canvas node: the top of the tree, sized like the frame.
  Node& root() { return *root_; }
  const Node& root() const { return *root_; }

  // The canvas's shape in the window (canvas_view.h): the root takes the
  // frame's size; nodes stretched to the screen take the screen's.
  const CanvasShape& shape() const { return shape_; }
  const Rect& screen() const { return shape_.screen; }
  void setShape(const CanvasShape& shape);

  // A new empty node, last child of `parent` (of the root when none).
  Node& create(std::string name);
  Node& create(std::string name, Node& parent);

  // Lookups: by id (null for a destroyed or unknown id) or by path from the
  // root (see Node::find).
  Node* find(NodeId id) const;
  bool alive(NodeId id) const { return find(id) != nullptr; }
  Node* find(std::string_view path) const { return root_->find(path); }
  std::size_t nodeCount() const { return nodes_.size(); }

  // A deep copy of `source` and everything under it, made the last child of
  // `parent`. The copy has new ids, its own widgets and its own copies of the
  // click lists; a copy of a template is live (not a template itself).
  Node& instantiate(const Node& source, Node& parent);

  // Removes a node and everything under it. Destroying the root empties it.
  void destroy(NodeId id);
  void destroy(Node& node) { destroy(node.id()); }
  // Removes everything but the root.
  void clear();

  // Moves a node under another parent, at `index` among its children (the
  // end when past it). Refused (false) when the parent is the node itself or
  // lies under it, or when the node is the root.
  bool setParent(Node& node, Node& parent, std::size_t index = SIZE_MAX);
  void setSiblingIndex(Node& node, std::size_t index);

  // Change counter: any change that can alter the picture raises it.
  std::uint64_t revision() const { return revision_; }
  void touch() { ++revision_; }

  // The button held down right now, drawn shrunk as press feedback.
  NodeId held() const { return held_; }
  void setHeld(NodeId id);

  // Nodes that carry a particle effect, for the per-frame update.
  std::span<const NodeId> particleNodes() const { return particleNodes_; }

 private:
  friend class Node;

  NodeId nextId();
  Node& adopt(std::unique_ptr<Node> node, Node& parent);
  Node& copyTree(const Node& source, Node& parent);
  void collect(const Node& node, std::vector<NodeId>& out) const;
  void registerParticles(NodeId id);

  std::unordered_map<NodeId, std::unique_ptr<Node>> nodes_;
  Node* root_ = nullptr;
  std::uint32_t lastId_ = 0;
  std::uint64_t revision_ = 1;
  CanvasShape shape_;
  NodeId held_;
  std::vector<NodeId> particleNodes_;
};

}  // namespace castaway::engine
