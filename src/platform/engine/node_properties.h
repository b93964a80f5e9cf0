#pragma once

#include <string_view>

#include "platform/engine/node_id.h"
#include "platform/engine/scene.h"
#include "platform/time/animation_controller.h"
#include "platform/time/tween.h"
#include "platform/time/tween_runner.h"

namespace castaway::engine {

// Node fields as the time layer's properties, by handle: a property of a
// destroyed node reads a neutral value and writes nothing, and tweens built
// on them stop by themselves since they target the node's owner.
Vec2Property positionOf(Scene& scene, NodeId id);
Vec2Property scaleOf(Scene& scene, NodeId id);
FloatProperty opacityOf(Scene& scene, NodeId id);
// The alpha of the node's image tint (of its text colour when it has no image).
FloatProperty alphaOf(Scene& scene, NodeId id);
FloatProperty barValueOf(Scene& scene, NodeId id);

// One named property of a node, as animation curves name them: "position.x",
// "position.y", "scale.x", "scale.y", "scale" (both), "size.x", "size.y",
// "opacity", "alpha", "image.alpha", "text.alpha", "bar.value", "active"
// (shown while the curve is above 0.5). An unknown name gives no setter.
PropertyBinding bindNodeProperty(Scene& scene, NodeId id, std::string_view property);

// Resolves animation curves against the nodes under `animated` (the curve's
// path is a child path from it; "" is the node itself).
PropertyResolver nodeResolver(Scene& scene, NodeId animated);

// The tweens screens play most, on the game's time (gameTime()), each
// targeting the node so it stops when the node goes.
TweenHandle moveTo(Scene& scene, NodeId id, Vec2 to, double seconds, Ease ease = Ease::linear);
TweenHandle scaleIn(Scene& scene, NodeId id, Vec2 from, Vec2 to, double seconds,
                    Ease ease = Ease::outBack);
TweenHandle fadeTo(Scene& scene, NodeId id, float alpha, double seconds, Ease ease = Ease::linear);
TweenHandle barTo(Scene& scene, NodeId id, float value, double seconds, Ease ease = Ease::linear);

}  // namespace castaway::engine
