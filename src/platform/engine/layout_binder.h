#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/node.h"

namespace castaway::engine {

// What a node must carry to be bound as a field of that kind.
enum class Need { node, text, image, bar, button, toggle, slider, particles };

// What a named handler is told: the button, toggle or slider that called
// it, the node the layout gave as its argument (none when it gave none) and,
// for a toggle, its new value; for a slider, its new value in `amount`.
struct HandlerCall {
  NodeId sender;
  NodeId argument;
  bool value = false;
  float amount = 0.0f;
};

// Connects a controller to the layout it drives. The controller asks for
// each node it needs (a plain name is searched at any depth under the
// layout's root, a path with '/' is followed from the root) and registers
// its handlers by name; connect() then wires the layout's buttons and
// toggles: the handlers a layout names in "onClick"/"onChange", or, for one
// that names none, the handler called like the node itself (a button named
// "newGameBtn" calls the controller's "newGameBtn").
//
// Anything missing is an error naming the layout file and the path; a
// controller treats a binder that is not ok() as a start-up failure. The
// nodes it binds as BoundNode handles are the controller's to use directly.
// Templates are left alone: whoever copies one binds the copy.
class LayoutBinder {
 public:
  using Call = std::function<void()>;
  using CallWith = std::function<void(const HandlerCall&)>;

  explicit LayoutBinder(const LayoutLoad& layout);
  LayoutBinder(Node& root, std::string file);

  // The node at `where`, or an empty id (and an error) when it is missing or
  // lacks the widget `need` asks for.
  NodeId node(std::string_view where, Need need = Need::node);
  void bind(NodeId& field, std::string_view where, Need need = Need::node) {
    field = node(where, need);
  }
  // The same as a handle the controller uses without checking it (its
  // stand-in when the layout lacks the node, which is an error here).
  BoundNode bound(std::string_view where, Need need = Need::node);
  void bind(BoundNode& field, std::string_view where, Need need = Need::node) {
    field = bound(where, need);
  }
  // Several nodes in order (talent labels, logos); a missing one is an error
  // and is left out.
  std::vector<NodeId> nodes(std::span<const std::string_view> where, Need need = Need::node);
  // Every child of the node at `where`, in order.
  std::vector<NodeId> children(std::string_view where, Need need = Need::node);

  // Registers a handler the layout can call by name. Registering a name
  // twice keeps the last.
  void handler(std::string name, Call call);
  void handler(std::string name, CallWith call);

  // Wires the buttons and toggles (once; a second call does nothing).
  // Returns ok().
  bool connect();

  bool ok() const { return errors_.empty(); }
  const std::vector<LayoutIssue>& errors() const { return errors_; }
  // All errors, one per line.
  std::string report() const;
  Node* root() const { return root_; }
  const std::string& file() const { return file_; }

 private:
  Node* resolve(std::string_view where) const;
  void error(const Node* at, std::string message);
  void wire(Node& node);

  Node* root_;
  std::string file_;
  std::vector<LayoutIssue> errors_;
  std::map<std::string, CallWith, std::less<>> handlers_;
  bool connected_ = false;
};

}  // namespace castaway::engine
