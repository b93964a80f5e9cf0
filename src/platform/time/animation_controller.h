#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/time/animation_clip.h"
#include "platform/time/frame_clock.h"
#include "platform/time/owner.h"

namespace castaway {

// How a curve reaches a real node. The engine's resolver is asked once per
// (path, property) pair and answers with the node's guard and a setter, or
// with no setter when there is no such node or property.
struct PropertyBinding {
  Owner target;
  std::function<void(float)> set;
};
using PropertyResolver =
    std::function<PropertyBinding(std::string_view path, std::string_view property)>;

// Plays the named states of one animated object: "switch at once to
// FadeInOut", "cross-fade into edStart", "speed 0.5 for the rest of the fade".
// It knows nothing of nodes: curves reach them through the resolver, events
// reach the owner's operations through the names bound here.
//
// Rules:
// - play() starts a state from its beginning, also the state already
//   playing; crossFade() starts it while the previous state goes on and
//   fades out over the given time (in controller time: speed 0 freezes the
//   fade as well). A property that both states animate is blended by the
//   weight; one that only one of them animates takes that state's value.
// - Events fire for every key crossed since the last step, in clip order,
//   each loop of a looping state again; a key at the very end of one loop
//   and one at the start of the next both fire at the wrap. Only the state
//   being faded into fires events.
// - An event handler may change the state or the speed. The change takes
//   effect at the event's moment: the rest of the step goes to the new state
//   (firing its events) or is played at the new speed. A state change made
//   between steps counts from the controller's last step.
// - Speed 0 freezes the state where it is; nothing moves and nothing fires.
// - Once the owner is gone the controller does nothing, quietly.
class AnimationController {
 public:
  AnimationController(Owner owner, std::shared_ptr<const AnimatorAsset> asset,
                      PropertyResolver resolver = {});
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;

  // The operations events call by name. An event whose name is neither bound
  // nor taken by the fallback is logged once per name.
  void bindOperation(std::string name, std::function<void()> operation);
  // Asked for names that are not bound; returns whether it ran one.
  void setOperationFallback(std::function<bool(std::string_view)> fallback);

  bool hasState(std::string_view name) const;
  // Return false, changing nothing, for a state the asset does not have.
  bool play(std::string_view state);
  bool crossFade(std::string_view state, double seconds);
  // A cross-fade lasting `fraction` of the new state's length.
  bool crossFadeNormalized(std::string_view state, double fraction);

  // Playback speed, 1 = as authored; a negative or invalid speed counts as 0.
  void setSpeed(double speed);
  double speed() const { return speed_; }

  // The state playing ("" when none), seconds into its current loop, and the
  // time in loops (2.5: halfway through the third loop).
  std::string_view state() const;
  double stateTime() const;
  double normalizedTime() const;
  // Weight of the current state: from 0 to 1 during a cross-fade, else 1.
  float blendWeight() const;
  bool isFading() const { return fading_; }
  // Something moves on the next step: a state that has not ended (or a
  // fade), at a speed above 0, with its owner alive.
  bool isPlaying() const;
  // Playing and bound to come to rest by itself: a fade, or a state that
  // does not loop. A looping state plays on for ever, so it does not count.
  bool isSettling() const;

  // Asks the resolver again for every curve (after the engine built nodes).
  void rebind();

  // Advances by dt seconds of game time. TimeSource passes its clock, which
  // then reads each event's exact moment while its handler runs.
  void step(double dt, FrameClock* clock = nullptr);

  const Owner& owner() const { return owner_; }

 private:
  struct Layer {
    int state = -1;
    std::int64_t loop = 0;   // loops completed
    double local = 0.0;      // seconds into the current loop
    std::size_t cursor = 0;  // next event of this loop
    bool ended = false;      // a non-looping state at its end
  };
  struct Advance {
    double used;  // clip seconds taken
    int event;    // event reached, or -1
  };
  struct Binding {
    std::string path;
    std::string property;
    PropertyBinding to;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Operation = std::shared_ptr<const std::function<void()>>;

  const AnimationClip& clip(const Layer& layer) const;
  double stateSpeed(const Layer& layer) const;
  Advance advanceLayer(Layer& layer, double seconds, bool events) const;
  void advanceFade(double wall);
  bool start(std::string_view state, double fadeSeconds);
  void applyPose();
  void fire(const std::string& operation);

  Owner owner_;
  std::shared_ptr<const AnimatorAsset> asset_;
  PropertyResolver resolver_;
  std::vector<Binding> bindings_;
  std::vector<std::vector<std::size_t>> curveBindings_;  // per state, per curve
  std::vector<float> pose_;
  std::vector<unsigned char> posed_;

  Layer current_;
  Layer previous_;
  bool fading_ = false;
  double fadeLength_ = 0.0;
  double fadeElapsed_ = 0.0;
  double speed_ = 1.0;
  std::uint64_t generation_ = 0;  // counts state changes
  bool stepping_ = false;

  std::unordered_map<std::string, Operation, NameHash, std::equal_to<>> operations_;
  std::shared_ptr<const std::function<bool(std::string_view)>> fallback_;
  std::vector<std::string> warned_;
};

}  // namespace castaway
