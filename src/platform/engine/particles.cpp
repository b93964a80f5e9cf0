/*
 * Simulates bursts of dots stored in a node's ParticleEffect. updateParticles, called once per
 * frame, compares the node's visibility with `wasShown` to decide whether to start, step or clear
 * a burst. playParticles and hideParticles change visibility themselves and set the same flag, so
 * the next update doesn't take their change for a new one.
 */
#include "platform/engine/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace castaway::engine {

namespace {

// splitmix64: small, fast and good enough for where dots fly.
float nextUnit(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1 and never
  // rounds up to it.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

Vec2 centreOf(const Node& node) {
  const Rect r = node.localRect();
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace

void startBurst(ParticleEffect& effect, Vec2 origin) {
  effect.particles.clear();
  // A negative count would turn into a huge size here, hence the max with 0; the loop then adds
  // nothing and the effect doesn't play.
  effect.particles.reserve(static_cast<std::size_t>(std::max(effect.count, 0)));
  for (int i = 0; i < effect.count; ++i) {
    // The draws go on from the stored seed in the order angle, speed, life; changing that order
    // changes how every burst looks.
    const float angle = nextUnit(effect.seed) * 2.0f * std::numbers::pi_v<float>;
    const float speed = effect.speed * (0.5f + 0.5f * nextUnit(effect.seed));
    // Lives are spread over 60 to 100 percent of the lifetime, so a lifetime of 2 gives dots
    // lasting 1.2 to 2.
    const float life = effect.lifetime * (0.6f + 0.4f * nextUnit(effect.seed));
    effect.particles.push_back(ParticleEffect::Particle{
        origin, Vec2{std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f, life});
  }
  effect.playing = !effect.particles.empty();
}

void stepBurst(ParticleEffect& effect, float dt) {
  if (!effect.playing) return;
  for (ParticleEffect::Particle& p : effect.particles) {
    p.age += dt;
    // Velocity changes before position, so gravity counts in the same step: from rest, gravity
    // -100 and dt 0.1 give velocity -10 and a move of -1.
    p.velocity.y += effect.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(effect.particles,
                [](const ParticleEffect::Particle& p) { return p.age >= p.life; });
  if (effect.particles.empty()) effect.playing = false;
}

bool playParticles(Node& node) {
  ParticleEffect* effect = node.particles();
  if (effect == nullptr) return false;
  node.setActive(true);
  startBurst(*effect, centreOf(node));
  // Marks the node as already shown, or the next update could start the burst again. Under a
  // hidden parent this stays false, and that update clears the dots.
  effect->wasShown = node.activeInHierarchy();
  return true;
}

bool hideParticles(Node& node) {
  ParticleEffect* effect = node.particles();
  if (effect == nullptr) return false;
  node.setActive(false);
  effect->particles.clear();
  effect->playing = false;
  effect->wasShown = false;
  return true;
}

bool updateParticles(Node& node, float dt) {
  // The const accessor keeps an idle effect from marking the scene as changed every frame.
  const ParticleEffect* view = static_cast<const Node&>(node).particles();
  if (view == nullptr) return false;
  const bool shown = node.activeInHierarchy();
  if (!shown) {
    if (view->wasShown || view->playing) {
      ParticleEffect& effect = *node.particles();
      effect.wasShown = false;
      effect.playing = false;
      effect.particles.clear();
    }
    return false;
  }
  if (!view->wasShown) {
    ParticleEffect& effect = *node.particles();
    effect.wasShown = true;
    if (effect.playOnShow) startBurst(effect, centreOf(node));
    return effect.playing;
  }
  if (!view->playing) return false;  // nothing flies: leave the scene untouched
  ParticleEffect& effect = *node.particles();
  stepBurst(effect, dt);
  return effect.playing;
}

}  // namespace castaway::engine
