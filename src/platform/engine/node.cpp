/*
 * Keeps one object of the scene tree: its state, its geometry, its path lookups and its optional
 * widgets. Size and placement are not cached; each query works them out again by going up the
 * parents, so a changed ancestor takes effect on the next call. Setters that change what is shown
 * compare first and call touch() only on a real difference, which tells the scene that something
 * changed. Lookups go down through the children and yield null when a segment has no match. The
 * links between parent and children are only read here, never written.
 */
#include "platform/engine/node.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

namespace {

// A default-constructed json is null; having it static lets props() return a reference even for a
// node without settings.
const nlohmann::json kNoProps;

// Splits off the first path segment; `rest` keeps what follows the '/'.
std::string_view firstSegment(std::string_view path, std::string_view& rest) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    // With "a/b/c" the result is "a" and the rest "b/c"; with "a" or "a/" the rest is empty, which
    // ends a walk. Both views point into the caller's text.
    rest = {};
    return path;
  }
  rest = path.substr(slash + 1);
  return path.substr(0, slash);
}

// The shown node of that name below `node` (itself shown) drawn last. The
// scene draws depth first in child order, so that is the first match of a
// walk from the end: later siblings, and what lies under them, before
// earlier ones, and a node's children before the node itself.
const Node* lastShownBelow(const Node& node, std::string_view name) {
  const std::span<Node* const> children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const Node& child = **it;
    // Skips the whole branch, since a hidden or template node hides everything beneath it.
    if (!child.active() || child.isTemplate()) continue;
    if (const Node* below = lastShownBelow(child, name)) return below;
    if (child.name() == name) return &child;
  }
  return nullptr;
}

}  // namespace

std::string PathError::message() const {
  return "no node at path '" + path + "' from '" + from + "'";
}

// guard_ carries no data: only its lifetime matters, because owner() builds the time layer's
// handle from it. Each node needs its own, so copyContentFrom leaves it alone.
Node::Node(Scene& scene, NodeId id, std::string name)
    : scene_(&scene), id_(id), guard_(std::make_shared<char>()), name_(std::move(name)) {}

void Node::touch() const {
  scene_->touch();
}

void Node::setName(std::string name) {
  if (name_ == name) return;
  name_ = std::move(name);
  touch();
}

Node* Node::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Node::siblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                  siblings.begin());
}

std::string Node::path() const {
  if (parent_ == nullptr) return name_;
  return parent_->path() + "/" + name_;
}

void Node::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  touch();
}

// Starts with the node itself, so one inactive or template node anywhere up to the root is enough
// to hide it.
bool Node::activeInHierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (!n->active_ || n->template_) return false;
  }
  return true;
}

void Node::setTemplate(bool isTemplate) {
  if (template_ == isTemplate) return;
  template_ = isTemplate;
  touch();
}

void Node::setPosition(Vec2 position) {
  if (position_ == position) return;
  position_ = position;
  touch();
}

void Node::setScale(Vec2 scale) {
  if (scale_ == scale) return;
  scale_ = scale;
  touch();
}

void Node::setSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  touch();
}

void Node::setPivot(Vec2 pivot) {
  if (pivot_ == pivot) return;
  pivot_ = pivot;
  touch();
}

void Node::setAnchor(Vec2 anchor) {
  if (anchor_ == anchor) return;
  anchor_ = anchor;
  touch();
}

void Node::setStretch(Stretch stretch) {
  if (stretch_ == stretch) return;
  stretch_ = stretch;
  touch();
}

void Node::setScreenScaled(bool scaled) {
  if (screenScaled_ == scaled) return;
  screenScaled_ = scaled;
  touch();
}

void Node::setHitSize(Vec2 size) {
  if (hitSize_ == size) return;
  hitSize_ = size;
  touch();
}

void Node::setOpacity(float opacity) {
  // Clamping comes before the comparison, so setting 1.5 on a fully opaque node counts as no
  // change.
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  if (opacity_ == opacity) return;
  opacity_ = opacity;
  touch();
}

void Node::setBlocksInput(bool blocks) {
  if (blocksInput_ == blocks) return;
  blocksInput_ = blocks;
  touch();
}

// The root has no parent to stretch to, so its stretch mode is ignored.
Vec2 Node::effectiveSize() const {
  if (parent_ == nullptr) return size_;
  switch (stretch_) {
    case Stretch::none:
      return size_;
    case Stretch::both:
      // A negative size leaves a margin: a parent 400 wide and a size of -20 give 380, 10 free on
      // either side.
      return parent_->effectiveSize() + size_;
    case Stretch::width:
      return {parent_->effectiveSize().x + size_.x, size_.y};
    case Stretch::height:
      return {size_.x, parent_->effectiveSize().y + size_.y};
    case Stretch::screen: {
      // The screen in this node's own units, whatever the scales above it.
      const Vec2 scale = mul(parent_->placement().scale, scale_);
      const Rect& screen = scene_->screen();
      // Dividing by the accumulated scale cancels it when drawn: a screen 450 wide under a scale
      // of 0.5 needs 900 units. A zero scale contributes 0 instead of a division by zero.
      return Vec2{scale.x != 0.0f ? screen.w / scale.x : 0.0f,
                  scale.y != 0.0f ? screen.h / scale.y : 0.0f} +
             size_;
    }
  }
  return size_;
}

// The pivot is the frame's origin, so a 100 x 40 node with pivot 0.5, 0.5 starts at -50, -20.
Rect Node::localRect() const {
  const Vec2 s = effectiveSize();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect Node::pressRect() const {
  Rect r = localRect();
  // Only a shortfall grows the rectangle, half on each side: a 40-wide node from -20 with a hit
  // width of 60 grows by 20 and spans -30 to 30.
  const float growX = std::max(hitSize_.x - r.w, 0.0f);
  const float growY = std::max(hitSize_.y - r.h, 0.0f);
  return {r.x - growX * 0.5f, r.y - growY * 0.5f, r.w + growX, r.h + growY};
}

Vec2 Node::childOrigin(const Node& child) const {
  const Rect r = localRect();
  const Stretch stretch = child.stretch_;
  const bool alongX = stretch == Stretch::both || stretch == Stretch::width;
  const bool alongY = stretch == Stretch::both || stretch == Stretch::height;
  const bool screen = stretch == Stretch::screen;
  // A stretched child is centred on its parent, along the axes it stretches
  // on, whatever the parent's pivot.
  const Vec2 anchor{alongX || screen ? 0.5f : child.anchor_.x,
                    alongY || screen ? 0.5f : child.anchor_.y};
  Vec2 origin{r.x + anchor.x * r.w, r.y + anchor.y * r.h};
  if (stretch != Stretch::none) {
    const Vec2 s = child.effectiveSize();
    // The origin is the child's pivot, not its centre, so it moves off the parent's centre by the
    // pivot's distance from the middle. With pivot 0 and width 200 it moves by -100, and the child
    // still spans -100 to 100 around that centre.
    if (alongX || screen) origin.x += (child.pivot_.x - 0.5f) * s.x;
    if (alongY || screen) origin.y += (child.pivot_.y - 0.5f) * s.y;
  }
  if (screen) {
    // Where the screen's centre lies from the frame's (the canvas origin),
    // in this node's units.
    const Vec2 scale = placement().scale;
    const Rect& view = scene_->screen();
    const Vec2 centre{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
    // The node's own canvas position is not subtracted, which is why the child moves along when
    // this node slides. With a zero scale the shift is left out.
    if (scale.x != 0.0f) origin.x += centre.x / scale.x;
    if (scale.y != 0.0f) origin.y += centre.y / scale.y;
  }
  Vec2 position = child.position_;
  if (child.screenScaled_) {
    const Rect& view = scene_->screen();
    // On a screen 1000 high, a y of 805 becomes 805 * 1000 / 800 = 1006.25, still just past the
    // edge. Only the position is scaled, not the anchor or the stretch shift.
    position = mul(position, Vec2{view.w / kDesignSize.x, view.h / kDesignSize.y});
  }
  origin = origin + position;
  // Added last and in this node's units, so scrolling moves every child alike, whatever its anchor
  // or stretch; y is up, so a positive offset raises them.
  if (scroll_) origin.y += scroll_->offset;
  return origin;
}

// Composes the frames from the root down, the root using its position and scale as they are.
// childOrigin may ask for sizes and placements in turn, but only of this node and those above it,
// so the recursion ends.
Placement Node::placement() const {
  if (parent_ == nullptr) return Placement{position_, scale_};
  return parent_->placement().then(parent_->childOrigin(*this), scale_);
}

Node* Node::find(std::string_view path) const {
  if (!path.starts_with("//")) return walk(path);
  std::string_view rest;
  // "//panel/content/ok" searches at any depth for "panel" only, then walks "content/ok" from it.
  // If that walk fails, no other "panel" is tried.
  const Node* at = findDeep(firstSegment(path.substr(2), rest));
  return at == nullptr ? nullptr : at->walk(rest);
}

Node* Node::find(std::string_view path, PathError& error) const {
  Node* found = find(path);
  // Written only on failure; after a success the caller's error keeps its old content.
  if (found == nullptr) error = PathError{std::string(path), this->path()};
  return found;
}

Node* Node::findOnTop(std::string_view path) const {
  if (!path.starts_with("//")) return walk(path);
  std::string_view rest;
  const std::string_view name = firstSegment(path.substr(2), rest);
  // lastShownBelow checks only the nodes below its start, so this node and its parents must be
  // tested here first.
  const Node* at = activeInHierarchy() ? lastShownBelow(*this, name) : nullptr;
  if (at == nullptr) at = findDeep(name);
  return at == nullptr ? nullptr : at->walk(rest);
}

Node* Node::findOnTop(std::string_view path, PathError& error) const {
  Node* found = findOnTop(path);
  if (found == nullptr) error = PathError{std::string(path), this->path()};
  return found;
}

Node* Node::walk(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    std::string_view rest;
    const std::string_view segment = firstSegment(path, rest);
    // Moves on before the checks below, so that each `continue` goes to the next segment instead
    // of repeating this one.
    path = rest;
    // Empty segments are skipped, so "a//b" here means the same as "a/b".
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      at = at->parent_;
      // A path that climbs above the root finds nothing.
      if (at == nullptr) return nullptr;
      continue;
    }
    const auto it = std::find_if(at->children_.begin(), at->children_.end(),
                                 [&](const Node* c) { return c->name_ == segment; });
    if (it == at->children_.end()) return nullptr;
    at = *it;
  }
  return const_cast<Node*>(at);
}

// Tests a child before what lies under it and never matches this node itself, the reverse of the
// order in lastShownBelow.
Node* Node::findDeep(std::string_view name) const {
  for (Node* c : children_) {
    if (c->name_ == name) return c;
    if (Node* below = c->findDeep(name)) return below;
  }
  return nullptr;
}

// Marks the scene as changed even if the caller only reads, because writes through the pointer
// cannot be seen here. A non-const node picks this overload, so read through a const Node to avoid
// the mark; a later write through a kept pointer is not marked again.
TextWidget* Node::text() {
  if (!text_) return nullptr;
  touch();
  return &*text_;
}

ImageWidget* Node::image() {
  if (!image_) return nullptr;
  touch();
  return &*image_;
}

ValueBar* Node::bar() {
  if (!bar_) return nullptr;
  touch();
  return &*bar_;
}

Button* Node::button() {
  if (!button_) return nullptr;
  touch();
  return &*button_;
}

Toggle* Node::toggle() {
  if (!toggle_) return nullptr;
  touch();
  return &*toggle_;
}

ParticleEffect* Node::particles() {
  if (!particles_) return nullptr;
  touch();
  return &*particles_;
}

ScrollView* Node::scroll() {
  if (!scroll_) return nullptr;
  touch();
  return &*scroll_;
}

// Returns an existing widget as it is, so calling this twice does not reset it; the other add
// methods do the same.
TextWidget& Node::addText() {
  touch();
  return text_ ? *text_ : text_.emplace();
}

ImageWidget& Node::addImage() {
  touch();
  return image_ ? *image_ : image_.emplace();
}

ValueBar& Node::addBar() {
  touch();
  return bar_ ? *bar_ : bar_.emplace();
}

Button& Node::addButton() {
  touch();
  return button_ ? *button_ : button_.emplace();
}

Toggle& Node::addToggle() {
  touch();
  return toggle_ ? *toggle_ : toggle_.emplace();
}

Slider* Node::slider() {
  if (!slider_) return nullptr;
  touch();
  return &*slider_;
}

Slider& Node::addSlider() {
  touch();
  return slider_ ? *slider_ : slider_.emplace();
}

ParticleEffect& Node::addParticles() {
  touch();
  if (!particles_) {
    particles_.emplace();
    // Mixes the id in so that effects starting from the same seed differ between nodes. The
    // multiplier is odd, so different ids give different products modulo 2^64. Done only on
    // creation, as a second XOR with the same value would undo the first.
    particles_->seed ^= static_cast<std::uint64_t>(id_.value) * 0xBF58476D1CE4E5B9ull;
    scene_->registerParticles(id_);
  }
  return *particles_;
}

ScrollView& Node::addScroll() {
  touch();
  return scroll_ ? *scroll_ : scroll_.emplace();
}

// The flag is shared by all widget kinds: after a warning about a missing text, a missing image on
// the same node is not logged. Returns false so that setters can return the call directly.
bool Node::warnMissing(std::string_view widget) const {
  if (!warned_) {
    warned_ = true;
    log::warning("scene: ", path(), " has no ", widget);
  }
  return false;
}

bool Node::setText(std::string_view text) {
  if (!text_) return warnMissing("text");
  // True means that the node has the widget, not that the value changed.
  if (text_->text == text) return true;
  text_->text.assign(text);
  touch();
  return true;
}

bool Node::setTextColor(Color color) {
  if (!text_) return warnMissing("text");
  if (text_->color == color) return true;
  text_->color = color;
  touch();
  return true;
}

bool Node::setPicture(std::string_view picture) {
  if (!image_) return warnMissing("image");
  if (image_->picture == picture) return true;
  image_->picture.assign(picture);
  touch();
  return true;
}

bool Node::setImageColor(Color color) {
  if (!image_) return warnMissing("image");
  if (image_->color == color) return true;
  image_->color = color;
  touch();
  return true;
}

bool Node::setBarValue(float value) {
  if (!bar_) return warnMissing("value bar");
  if (bar_->value == value) return true;
  bar_->value = value;
  touch();
  return true;
}

bool Node::setPressable(bool pressable) {
  // Only the first widget found is set, in the order button, toggle, slider; a node with both a
  // button and a toggle keeps the toggle's state.
  if (button_) {
    if (button_->pressable != pressable) touch();
    button_->pressable = pressable;
    return true;
  }
  if (toggle_) {
    if (toggle_->pressable != pressable) touch();
    toggle_->pressable = pressable;
    return true;
  }
  if (slider_) {
    if (slider_->pressable != pressable) touch();
    slider_->pressable = pressable;
    return true;
  }
  return warnMissing("button, toggle or slider");
}

const nlohmann::json& Node::props() const {
  return props_ ? *props_ : kNoProps;
}

// Replaces the pointer rather than the object, so nodes sharing the old props keep them. A
// reference taken earlier from props() stays valid only while another node still holds that
// object. The scene is not marked as changed.
void Node::setProps(nlohmann::json props) {
  props_ = std::make_shared<const nlohmann::json>(std::move(props));
}

// Copies settings and widgets but not identity: id, name, guard, parent, children and the warned
// flag stay this node's own.
void Node::copyContentFrom(const Node& other) {
  active_ = other.active_;
  template_ = other.template_;
  position_ = other.position_;
  scale_ = other.scale_;
  size_ = other.size_;
  pivot_ = other.pivot_;
  anchor_ = other.anchor_;
  stretch_ = other.stretch_;
  screenScaled_ = other.screenScaled_;
  hitSize_ = other.hitSize_;
  opacity_ = other.opacity_;
  blocksInput_ = other.blocksInput_;
  inputEnabled_ = other.inputEnabled_;
  text_ = other.text_;
  image_ = other.image_;
  bar_ = other.bar_;
  button_ = other.button_;
  toggle_ = other.toggle_;
  particles_ = other.particles_;
  slider_ = other.slider_;
  if (particles_) {
    // The copied seed is mixed with this node's id, so copies of one template do not all play the
    // same effect.
    particles_->seed ^= static_cast<std::uint64_t>(id_.value) * 0xBF58476D1CE4E5B9ull;
  }
  scroll_ = other.scroll_;
  if (scroll_) scroll_->velocity = 0.0f;  // a copy stands still
  props_ = other.props_;                  // shared: props are never changed in place
  touch();
}

}  // namespace castaway::engine
