#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/node_id.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/slider.h"
#include "platform/engine/widgets.h"
#include "platform/time/owner.h"

namespace castaway::engine {

class Scene;

// How a node takes its size from around it.
enum class Stretch {
  none,    // its own size
  both,    // the parent's size plus its own, centred on the parent
  width,   // the parent's width plus its own; its own height
  height,  // the parent's height plus its own; its own width
  screen,  // the whole screen's size plus its own (canvas_view.h), wherever its parent lies
};

// A failed path lookup, worded for a log line: the path and the node the
// search started from.
struct PathError {
  std::string path;
  std::string from;  // full path of the start node
  std::string message() const;
};

// One object of the scene tree. A node has a name, an active flag, a parent
// and ordered children, a placement inside its parent and the widgets it
// carries. The scene owns every node; hold a NodeId to keep one.
//
// Placement: the node's own frame has its origin at the pivot (0..1 inside
// its rectangle; 0.5, 0.5 is the centre) and y up. That origin sits at
// `position` from the anchor point of the parent's rectangle (0.5, 0.5: the
// parent's centre), and the frame is scaled by `scale`. A stretched node
// fills its parent: its size is the parent's plus `size` (so a size of 0, 0
// is exactly the parent's), its anchor the parent's centre; stretched along
// one axis, it takes the parent's extent and centre on that axis only. A
// node stretched to the screen covers the whole screen, whatever its
// parent's size and scale: centred where the screen's centre lies from the
// parent's centre, so it covers the screen while its parent rests on the
// frame and moves with it when it slides away.
//
// A screen-scaled node's position counts in units of the 450 x 800 design
// canvas and is scaled by the screen's size over it: a panel slid to y 805
// lies just past the top edge of a screen of any height.
class Node {
 public:
  Node(Scene& scene, NodeId id, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeId id() const { return id_; }
  Scene& scene() const { return *scene_; }
  // The time layer's handle on this node: tweens and animations that target
  // it stop quietly once it is destroyed.
  Owner owner() const { return Owner::of(guard_); }

  // Identity and hierarchy.
  const std::string& name() const { return name_; }
  void setName(std::string name);
  Node* parent() const { return parent_; }
  std::span<Node* const> children() const { return children_; }
  Node* child(std::size_t index) const;
  std::size_t siblingIndex() const;
  // "root/panel/child", for log lines.
  std::string path() const;

  // Shown or hidden. A node is drawn and pressable only when it and all its
  // parents are active and none is a template.
  bool active() const { return active_; }
  void setActive(bool active);
  bool activeInHierarchy() const;

  // A template is kept in the tree only to be copied (Scene::instantiate);
  // it is never drawn or pressed.
  bool isTemplate() const { return template_; }
  void setTemplate(bool isTemplate);

  // Placement.
  Vec2 position() const { return position_; }
  void setPosition(Vec2 position);
  Vec2 scale() const { return scale_; }
  void setScale(Vec2 scale);
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot);
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 anchor);
  Stretch stretch() const { return stretch_; }
  void setStretch(Stretch stretch);
  // True: stretched both ways (Stretch::both); false: not at all.
  void setStretch(bool stretch) { setStretch(stretch ? Stretch::both : Stretch::none); }
  bool screenScaled() const { return screenScaled_; }
  void setScreenScaled(bool scaled);
  // The least size of the area a press takes, centred on the node's
  // rectangle (which it never shrinks): a small picture with a larger
  // invisible hit area. Zero by default.
  Vec2 hitSize() const { return hitSize_; }
  void setHitSize(Vec2 size);
  // Opacity of the node and everything under it (0..1).
  float opacity() const { return opacity_; }
  void setOpacity(float opacity);
  // Takes presses that reach it (a modal backdrop), so nodes under it get none.
  bool blocksInput() const { return blocksInput_; }
  void setBlocksInput(bool blocks);
  // Whether presses reach the node and everything under it; when off, they
  // pass through to whatever lies beneath (a screen sliding away while the
  // next one comes in). On by default; drawing is unchanged.
  bool inputEnabled() const { return inputEnabled_; }
  void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }

  // Size after stretching, the rectangle in the node's own frame, and where
  // the frame sits on the canvas.
  Vec2 effectiveSize() const;
  Rect localRect() const;
  Placement placement() const;
  Rect canvasRect() const { return placement().apply(localRect()); }
  // The area a press takes, in the node's own frame: the rectangle grown to
  // the hit size.
  Rect pressRect() const;
  // Where a child's frame origin sits in this node's frame (moved up by
  // the offset of a scroll view).
  Vec2 childOrigin(const Node& child) const;

  // Lookup by path: names joined by "/", each matching a direct child (the
  // first of that name), ".." the parent; "//name" finds the first node of
  // that name at any depth below (depth first, in child order) and may go on
  // with a path after it. An empty path is the node itself.
  Node* find(std::string_view path) const;
  // The same, reporting the path and the start node when nothing is found.
  Node* find(std::string_view path, PathError& error) const;
  // The first node of that name at any depth below this one.
  Node* findDeep(std::string_view name) const;
  // As find, but what a player would pick: a leading "//name" takes the
  // topmost shown node of that name (the one drawn last, so the newest of
  // several stacked alerts), and only when none is shown the first in tree
  // order. The rest of the path then goes on from it. Scripts use this.
  Node* findOnTop(std::string_view path) const;
  Node* findOnTop(std::string_view path, PathError& error) const;

  // Widgets: null when the node does not carry one. The mutable accessors
  // mark the scene as changed; the setters below change nothing (and draw
  // nothing) when the value is already the same.
  const TextWidget* text() const { return text_ ? &*text_ : nullptr; }
  TextWidget* text();
  const ImageWidget* image() const { return image_ ? &*image_ : nullptr; }
  ImageWidget* image();
  const ValueBar* bar() const { return bar_ ? &*bar_ : nullptr; }
  ValueBar* bar();
  const Button* button() const { return button_ ? &*button_ : nullptr; }
  Button* button();
  const Toggle* toggle() const { return toggle_ ? &*toggle_ : nullptr; }
  Toggle* toggle();
  const ParticleEffect* particles() const { return particles_ ? &*particles_ : nullptr; }
  ParticleEffect* particles();
  // A scroll view moves its children by its offset (see scroll_view.h).
  const ScrollView* scroll() const { return scroll_ ? &*scroll_ : nullptr; }
  ScrollView* scroll();
  const Slider* slider() const { return slider_ ? &*slider_ : nullptr; }
  Slider* slider();

  TextWidget& addText();
  ImageWidget& addImage();
  ValueBar& addBar();
  Button& addButton();
  Toggle& addToggle();
  ParticleEffect& addParticles();
  ScrollView& addScroll();
  Slider& addSlider();

  // Convenience setters for the widgets screens change most. Each returns
  // false, and logs once per node, when the node lacks the widget.
  bool setText(std::string_view text);
  bool setTextColor(Color color);
  bool setPicture(std::string_view picture);
  bool setImageColor(Color color);
  bool setBarValue(float value);
  bool setPressable(bool pressable);

  // Extra settings a layout gives a node for its controller (a JSON object;
  // null when there are none).
  const nlohmann::json& props() const;
  void setProps(nlohmann::json props);

 private:
  friend class Scene;

  void touch() const;
  // Follows a path of child names (and "..") down from this node.
  Node* walk(std::string_view path) const;
  bool warnMissing(std::string_view widget) const;
  void copyContentFrom(const Node& other);

  Scene* scene_;
  NodeId id_;
  std::shared_ptr<char> guard_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool active_ = true;
  bool template_ = false;
  Vec2 position_;
  Vec2 scale_{1.0f, 1.0f};
  Vec2 size_{100.0f, 100.0f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchor_{0.5f, 0.5f};
  Stretch stretch_ = Stretch::none;
  bool screenScaled_ = false;
  Vec2 hitSize_;
  float opacity_ = 1.0f;
  bool blocksInput_ = false;
  bool inputEnabled_ = true;
  mutable bool warned_ = false;

  std::optional<TextWidget> text_;
  std::optional<ImageWidget> image_;
  std::optional<ValueBar> bar_;
  std::optional<Button> button_;
  std::optional<Toggle> toggle_;
  std::optional<ParticleEffect> particles_;
  std::optional<ScrollView> scroll_;
  std::optional<Slider> slider_;
  std::shared_ptr<const nlohmann::json> props_;
};

}  // namespace castaway::engine
