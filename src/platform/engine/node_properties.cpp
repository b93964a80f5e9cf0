/*
 * Gives the time layer access to node fields through closures that hold a scene reference and a
 * node id, and look the node up again on each call. Screens reach it through the tween helpers,
 * which hand a property and the node's owner to the tween runner of gameTime(). Animation curves
 * come in by name: nodeResolver finds the target node by path, and bindNodeProperty turns the
 * property name into a setter. The scene is held by reference, so it must outlive these closures.
 */
#include "platform/engine/node_properties.h"

#include <algorithm>
#include <cmath>

#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"

namespace castaway::engine {

namespace {

Owner ownerOf(Scene& scene, NodeId id) {
  const Node* node = scene.find(id);
  return node != nullptr ? node->owner() : Owner{};
}

// Clamping first keeps a value that overshoots 0..1 from wrapping round in the byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
std::uint8_t toByte(float alpha) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

// A float setter on a live node.
template <class Set>
std::function<void(float)> onNode(Scene& scene, NodeId id, Set set) {
  return [&scene, id, set](float v) {
    if (Node* node = scene.find(id)) set(*node, v);
  };
}

}  // namespace

Vec2Property positionOf(Scene& scene, NodeId id) {
  return {[&scene, id] {
            const Node* n = scene.find(id);
            return n != nullptr ? n->position() : Vec2{};
          },
          [&scene, id](Vec2 v) {
            if (Node* n = scene.find(id)) n->setPosition(v);
          }};
}

Vec2Property scaleOf(Scene& scene, NodeId id) {
  return {[&scene, id] {
            const Node* n = scene.find(id);
            return n != nullptr ? n->scale() : Vec2{1, 1};
          },
          [&scene, id](Vec2 v) {
            if (Node* n = scene.find(id)) n->setScale(v);
          }};
}

FloatProperty opacityOf(Scene& scene, NodeId id) {
  return {[&scene, id] {
            const Node* n = scene.find(id);
            return n != nullptr ? n->opacity() : 1.0f;
          },
          onNode(scene, id, [](Node& n, float v) { n.setOpacity(v); })};
}

FloatProperty alphaOf(Scene& scene, NodeId id) {
  return {[&scene, id] {
            const Node* n = scene.find(id);
            if (n == nullptr) return 1.0f;
            if (n->image() != nullptr) return n->image()->color.a / 255.0f;
            if (n->text() != nullptr) return n->text()->color.a / 255.0f;
            return 1.0f;
          },
          onNode(scene, id, [](Node& n, float v) {
            // Reads go through a const reference because the mutable image() and text() mark the
            // scene as changed even when nothing is written.
            const Node& view = n;
            if (view.image() != nullptr) {
              Color c = view.image()->color;
              c.a = toByte(v);
              n.setImageColor(c);
            } else if (view.text() != nullptr) {
              Color c = view.text()->color;
              c.a = toByte(v);
              n.setTextColor(c);
            }
          })};
}

FloatProperty barValueOf(Scene& scene, NodeId id) {
  return {[&scene, id] {
            // A node without a bar reads as 0, the same as a node that is gone.
            const Node* n = scene.find(id);
            return n != nullptr && n->bar() != nullptr ? n->bar()->value : 0.0f;
          },
          onNode(scene, id, [](Node& n, float v) { n.setBarValue(v); })};
}

PropertyBinding bindNodeProperty(Scene& scene, NodeId id, std::string_view property) {
  // The owner is taken once, while binding; the setters look the node up again at each write.
  const Owner owner = ownerOf(scene, id);
  const auto bind = [&](auto set) { return PropertyBinding{owner, onNode(scene, id, set)}; };
  if (property == "position.x") {
    // One axis is written and the other read back at that moment, so separate x and y curves can
    // run together: from (10, 20), an x of 35 gives (35, 20).
    return bind([](Node& n, float v) { n.setPosition({v, n.position().y}); });
  }
  if (property == "position.y") {
    return bind([](Node& n, float v) { n.setPosition({n.position().x, v}); });
  }
  if (property == "scale.x") return bind([](Node& n, float v) { n.setScale({v, n.scale().y}); });
  if (property == "scale.y") return bind([](Node& n, float v) { n.setScale({n.scale().x, v}); });
  if (property == "scale") return bind([](Node& n, float v) { n.setScale({v, v}); });
  if (property == "size.x") return bind([](Node& n, float v) { n.setSize({v, n.size().y}); });
  if (property == "size.y") return bind([](Node& n, float v) { n.setSize({n.size().x, v}); });
  if (property == "opacity") return bind([](Node& n, float v) { n.setOpacity(v); });
  // The comparison is strict, so a curve resting at exactly 0.5 hides the node.
  if (property == "active") return bind([](Node& n, float v) { n.setActive(v > 0.5f); });
  // Only the setter is needed here. It chooses between image and text at each write, not when the
  // curve is bound.
  if (property == "alpha") return PropertyBinding{owner, alphaOf(scene, id).set};
  // Unlike "alpha", this doesn't fall back to the text colour; without an image the write does
  // nothing.
  if (property == "image.alpha") {
    return bind([](Node& n, float v) {
      if (const ImageWidget* image = static_cast<const Node&>(n).image()) {
        Color c = image->color;
        c.a = toByte(v);
        n.setImageColor(c);
      }
    });
  }
  // Reaches the text colour even on a node that also has an image, where "alpha" would change the
  // image.
  if (property == "text.alpha") {
    return bind([](Node& n, float v) {
      if (const TextWidget* text = static_cast<const Node&>(n).text()) {
        Color c = text->color;
        c.a = toByte(v);
        n.setTextColor(c);
      }
    });
  }
  if (property == "bar.value") return bind([](Node& n, float v) { n.setBarValue(v); });
  // An unknown name still carries the owner but has an empty setter, so test the setter before
  // calling it.
  return PropertyBinding{owner, {}};
}

PropertyResolver nodeResolver(Scene& scene, NodeId animated) {
  return [&scene, animated](std::string_view path, std::string_view property) {
    // The animated node and the path are looked up when a curve is resolved, not when the resolver
    // is made, so children added in between are found.
    const Node* root = scene.find(animated);
    const Node* target = root != nullptr ? root->find(path) : nullptr;
    if (target == nullptr) return PropertyBinding{};
    return bindNodeProperty(scene, target->id(), property);
  };
}

// `to` is in the terms of Node::position(), an offset from the parent's anchor point, not a place
// on the canvas.
TweenHandle moveTo(Scene& scene, NodeId id, Vec2 to, double seconds, Ease ease) {
  return gameTime().tweens().play(
      localMove(ownerOf(scene, id), positionOf(scene, id), to, seconds, ease));
}

TweenHandle scaleIn(Scene& scene, NodeId id, Vec2 from, Vec2 to, double seconds, Ease ease) {
  return gameTime().tweens().play(
      scaleFrom(ownerOf(scene, id), scaleOf(scene, id), from, to, seconds, ease));
}

// Fades the node's own tint through alphaOf, not its opacity, so the children keep theirs.
TweenHandle fadeTo(Scene& scene, NodeId id, float alpha, double seconds, Ease ease) {
  return gameTime().tweens().play(
      fadeAlpha(ownerOf(scene, id), alphaOf(scene, id), alpha, seconds, ease));
}

TweenHandle barTo(Scene& scene, NodeId id, float value, double seconds, Ease ease) {
  return gameTime().tweens().play(
      barValue(ownerOf(scene, id), barValueOf(scene, id), value, seconds, ease));
}

}  // namespace castaway::engine
