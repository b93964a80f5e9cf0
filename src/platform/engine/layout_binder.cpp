/*
 * Finds the nodes a controller asks for and hooks its callbacks to the widgets of one layout. A
 * failed lookup does not stop anything: it is logged, added to errors_ and answered with an empty
 * id, so a controller can bind all its fields first and check ok() once at the end. Handlers are
 * merely stored by name until connect() walks the tree and copies them into the widgets, so they
 * have to be registered before that call.
 */
#include "platform/engine/layout_binder.h"

#include "platform/core/log.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

namespace {

std::string_view needName(Need need) {
  switch (need) {
    case Need::node:
      return "node";
    case Need::text:
      return "text";
    case Need::image:
      return "image";
    case Need::bar:
      return "value bar";
    case Need::button:
      return "button";
    case Need::toggle:
      return "toggle";
    case Need::slider:
      return "slider";
    case Need::particles:
      return "particle effect";
  }
  return "node";
}

bool carries(const Node& node, Need need) {
  switch (need) {
    case Need::node:
      return true;
    case Need::text:
      return node.text() != nullptr;
    case Need::image:
      return node.image() != nullptr;
    case Need::bar:
      return node.bar() != nullptr;
    case Need::button:
      return node.button() != nullptr;
    case Need::toggle:
      return node.toggle() != nullptr;
    case Need::slider:
      return node.slider() != nullptr;
    case Need::particles:
      return node.particles() != nullptr;
  }
  return false;
}

// The node's path from the layout's root, as the layout file spells it.
std::string relativePath(const Node* root, const Node* node) {
  // An empty path makes LayoutIssue::text() leave the path out, so the message directly follows
  // the file name.
  if (node == nullptr) return {};
  std::string out;
  // Climbs from the node and puts each name in front: "ok" inside "panel" under the root "menu"
  // gives "menu/panel/ok". The root's own name is part of the result.
  for (const Node* n = node; n != nullptr; n = n->parent()) {
    out = out.empty() ? n->name() : n->name() + "/" + out;
    if (n == root) break;
  }
  return out;
}

}  // namespace

// Only a null root counts as an error here. Issues in layout.errors are not carried over, so a
// layout that loaded with complaints still starts out ok().
LayoutBinder::LayoutBinder(const LayoutLoad& layout) : root_(layout.root), file_(layout.file) {
  if (root_ == nullptr) error(nullptr, "the layout did not load");
}

LayoutBinder::LayoutBinder(Node& root, std::string file) : root_(&root), file_(std::move(file)) {}

// A name with '/' is looked up as a path from the root. A plain name is compared with the root
// first, so the root itself can be bound by its name, and then searched for below it.
Node* LayoutBinder::resolve(std::string_view where) const {
  if (root_ == nullptr) return nullptr;
  if (where.find('/') != std::string_view::npos) return root_->find(where);
  if (root_->name() == where) return root_;
  return root_->findDeep(where);
}

void LayoutBinder::error(const Node* at, std::string message) {
  LayoutIssue issue{file_, relativePath(root_, at), std::move(message)};
  log::error("layout: ", issue.text());
  // Comes after the log line, because the move empties the issue.
  errors_.push_back(std::move(issue));
}

NodeId LayoutBinder::node(std::string_view where, Need need) {
  Node* found = resolve(where);
  if (found == nullptr) {
    // Without a root the constructor has already recorded the failure, so it is not repeated for
    // each field.
    if (root_ != nullptr) {
      error(root_, "needs a " + std::string(needName(need)) + " at \"" + std::string(where) +
                       "\", which the layout lacks");
    }
    return {};
  }
  if (!carries(*found, need)) {
    error(found, "must be a " + std::string(needName(need)) + " (bound as \"" + std::string(where) +
                     "\")");
    return {};
  }
  return found->id();
}

BoundNode LayoutBinder::bound(std::string_view where, Need need) {
  const NodeId id = node(where, need);
  return root_ != nullptr ? BoundNode(root_->scene(), id) : BoundNode();
}

std::vector<NodeId> LayoutBinder::nodes(std::span<const std::string_view> where, Need need) {
  std::vector<NodeId> out;
  for (const std::string_view w : where) {
    // A failed lookup yields an empty id, which tests false. The result can thus be shorter than
    // `where`, and its positions then no longer match.
    if (const NodeId id = node(w, need)) out.push_back(id);
  }
  return out;
}

std::vector<NodeId> LayoutBinder::children(std::string_view where, Need need) {
  std::vector<NodeId> out;
  // Asked for without `need`, which applies to the children, not to their parent. A missing parent
  // has been reported by node() already.
  const NodeId parentId = node(where);
  const Node* parent = root_ != nullptr ? root_->scene().find(parentId) : nullptr;
  if (parent == nullptr) return out;
  for (const Node* child : parent->children()) {
    if (carries(*child, need)) {
      out.push_back(child->id());
    } else {
      error(child, "must be a " + std::string(needName(need)));
    }
  }
  return out;
}

// Wraps the plain call so that one map holds both kinds of handler; what the HandlerCall says is
// dropped.
void LayoutBinder::handler(std::string name, Call call) {
  handlers_[std::move(name)] = [call = std::move(call)](const HandlerCall&) { call(); };
}

void LayoutBinder::handler(std::string name, CallWith call) {
  handlers_[std::move(name)] = std::move(call);
}

bool LayoutBinder::connect() {
  if (connected_) {
    log::warning("layout: ", file_, " is already connected");
    return ok();
  }
  // Set before wiring, since wire() appends to the widgets' listeners and a second walk would make
  // each handler run twice per click.
  connected_ = true;
  if (root_ != nullptr) wire(*root_);
  return ok();
}

void LayoutBinder::wire(Node& node) {
  // Returning here skips the template's children as well.
  if (node.isTemplate()) return;
  const NodeId sender = node.id();
  // Pairs each handler with its argument's id. With no names in the layout, the node's own name is
  // tried, and finding no handler for it is no error. A name the layout does give must exist; a
  // bad entry is reported and skipped while the others stay.
  const auto resolveCalls = [&](const std::vector<HandlerRef>& refs) {
    std::vector<std::pair<CallWith, NodeId>> calls;
    if (refs.empty()) {
      if (const auto it = handlers_.find(node.name()); it != handlers_.end()) {
        calls.emplace_back(it->second, NodeId{});
      }
      return calls;
    }
    for (const HandlerRef& ref : refs) {
      const auto it = handlers_.find(ref.name);
      if (it == handlers_.end()) {
        error(&node, "calls \"" + ref.name + "\", which its controller does not offer");
        continue;
      }
      NodeId argument;
      if (!ref.argument.empty()) {
        // The argument is looked up from the layout's root, not from the calling node, and once,
        // while connecting.
        const Node* arg = resolve(ref.argument);
        if (arg == nullptr) {
          error(&node, "gives \"" + ref.name + "\" the node \"" + ref.argument +
                           "\", which the layout lacks");
          continue;
        }
        argument = arg->id();
      }
      calls.emplace_back(it->second, argument);
    }
    return calls;
  };

  // The bindings are captured by name: clang before 16 (the fuzz build)
  // cannot capture a structured binding itself.
  if (const Button* b = static_cast<const Node&>(node).button()) {
    for (auto& [call, argument] : resolveCalls(b->layoutHandlers)) {
      // The closure holds copies of the handler and both ids and nothing of the binder, so it does
      // not need the binder to stay alive.
      node.button()->clicks.add([call = call, sender, argument = argument] {
        call(HandlerCall{sender, argument, false});
      });
    }
  }
  if (const Toggle* t = static_cast<const Node&>(node).toggle()) {
    for (auto& [call, argument] : resolveCalls(t->layoutHandlers)) {
      node.toggle()->changed.push_back([call = call, sender, argument = argument](bool value) {
        call(HandlerCall{sender, argument, value});
      });
    }
  }
  if (const Slider* sl = static_cast<const Node&>(node).slider()) {
    for (auto& [call, argument] : resolveCalls(sl->layoutHandlers)) {
      node.slider()->changed.push_back([call = call, sender, argument = argument](float amount) {
        call(HandlerCall{sender, argument, false, amount});
      });
    }
  }
  // Walks a copy of the child list, so the recursion holds no iterator into the node's own list.
  const std::vector<Node*> children(node.children().begin(), node.children().end());
  for (Node* child : children) wire(*child);
}

std::string LayoutBinder::report() const {
  std::string out;
  for (const LayoutIssue& issue : errors_) {
    if (!out.empty()) out += '\n';
    out += issue.text();
  }
  return out;
}

}  // namespace castaway::engine
