/*
 * Keeps the node tree in two linked forms: a map from id to node that owns the nodes, and raw
 * parent and child pointers that give the tree its shape and sibling order. Creating and copying
 * nodes both go through adopt, which links a node and stores it; destroy undoes both. The held
 * button and the particle list refer to nodes by id, so destroy clears those entries too.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/core/log.h"

namespace castaway::engine {

Scene::Scene() : Scene(0) {}

Scene::Scene(std::uint32_t idBase) : lastId_(idBase) {
  auto root = std::make_unique<Node>(*this, nextId(), "canvas");
  root->size_ = shape_.frame;
  root_ = root.get();
  nodes_.emplace(root_->id(), std::move(root));
}

Scene::~Scene() = default;

// Counts up before use, so the first id, the root's, is idBase + 1: 1 in an ordinary scene.
NodeId Scene::nextId() {
  return NodeId{++lastId_};
}

Node& Scene::create(std::string name) {
  return create(std::move(name), *root_);
}

Node& Scene::create(std::string name, Node& parent) {
  return adopt(std::make_unique<Node>(*this, nextId(), std::move(name)), parent);
}

Node& Scene::adopt(std::unique_ptr<Node> node, Node& parent) {
  // Taken before the move below empties `node`; the node itself stays where it is on the heap, so
  // the reference and the raw pointers to it stay good.
  Node& placed = *node;
  placed.parent_ = &parent;
  parent.children_.push_back(&placed);
  nodes_.emplace(placed.id(), std::move(node));
  touch();
  return placed;
}

Node* Scene::find(NodeId id) const {
  const auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second.get();
}

Node& Scene::instantiate(const Node& source, Node& parent) {
  Node& copy = copyTree(source, parent);
  // Cleared on the top copy only, not on the nodes copied beneath it.
  copy.template_ = false;
  return copy;
}

Node& Scene::copyTree(const Node& source, Node& parent) {
  // The children are listed before copying: the copy may be going under the
  // source itself, and must not copy itself again.
  const std::vector<Node*> children(source.children_.begin(), source.children_.end());
  Node& copy = create(source.name_, parent);
  copy.copyContentFrom(source);
  if (copy.particles_) registerParticles(copy.id());
  for (const Node* child : children) copyTree(*child, copy);
  return copy;
}

void Scene::collect(const Node& node, std::vector<NodeId>& out) const {
  out.push_back(node.id());
  for (const Node* child : node.children_) collect(*child, out);
}

void Scene::destroy(NodeId id) {
  Node* node = find(id);
  if (node == nullptr) return;
  if (node == root_) {
    clear();
    return;
  }
  // The ids are gathered first, because erasing a node frees the child list the walk needs.
  std::vector<NodeId> doomed;
  collect(*node, doomed);
  auto& siblings = node->parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), node));
  for (const NodeId gone : doomed) {
    if (held_ == gone) held_ = NodeId{};
    nodes_.erase(gone);
  }
  // Must follow the erasing above, since alive() looks in nodes_.
  std::erase_if(particleNodes_, [this](NodeId p) { return !alive(p); });
  touch();
}

void Scene::clear() {
  // A copy, because each destroy takes its node out of the root's own list.
  const std::vector<Node*> children(root_->children_.begin(), root_->children_.end());
  for (Node* child : children) destroy(child->id());
}

bool Scene::setParent(Node& node, Node& parent, std::size_t index) {
  if (&node == root_) return false;
  for (const Node* up = &parent; up != nullptr; up = up->parent_) {
    if (up == &node) {
      log::warning("scene: cannot put ", node.path(), " under its own child ", parent.path());
      return false;
    }
  }
  auto& old = node.parent_->children_;
  old.erase(std::find(old.begin(), old.end(), &node));
  auto& now = parent.children_;
  // The index counts the siblings left after the removal: with children A, B, C, moving A to index
  // 1 gives B, A, C.
  const std::size_t at = std::min(index, now.size());
  now.insert(now.begin() + static_cast<std::ptrdiff_t>(at), &node);
  node.parent_ = &parent;
  touch();
  return true;
}

void Scene::setSiblingIndex(Node& node, std::size_t index) {
  if (node.parent_ != nullptr) setParent(node, *node.parent_, index);
}

void Scene::setShape(const CanvasShape& shape) {
  if (shape_ == shape) return;
  shape_ = shape;
  root_->size_ = shape.frame;
  touch();
}

void Scene::setHeld(NodeId id) {
  if (held_ == id) return;
  held_ = id;
  touch();
}

void Scene::registerParticles(NodeId id) {
  if (std::find(particleNodes_.begin(), particleNodes_.end(), id) == particleNodes_.end()) {
    particleNodes_.push_back(id);
  }
}

}  // namespace castaway::engine
