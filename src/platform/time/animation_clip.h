#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace castaway {

// One key of a curve: the value a property has at a time of the clip.
struct Keyframe {
  double time = 0.0;
  float value = 0.0f;
};

// A float property of a node below the animated object, keyed over time
// and interpolated linearly; before the first key it holds the first value,
// after the last key the last one.
struct Curve {
  std::string path;            // child path from the animated object; "" is the object itself
  std::string property;        // the engine's property name, e.g. "alpha", "position.y"
  std::vector<Keyframe> keys;  // ascending times, at least one

  float sample(double time) const;
};

// A moment of the clip at which the animated object's owner is asked to run
// an operation by name ("nextDay", "showSkipBtn").
struct ClipEvent {
  double time = 0.0;
  std::string operation;
};

// One animation: its length, whether it starts over at the end, its curves
// and its events (ascending times; equal times keep the file's order).
struct AnimationClip {
  double duration = 0.0;
  bool loop = false;
  std::vector<Curve> curves;
  std::vector<ClipEvent> events;
};

// The named states of one animated object, as an animation file describes
// them: each plays one clip at its own speed. The controller starts in
// `defaultState` when it is set.
struct AnimatorAsset {
  struct State {
    std::string name;
    AnimationClip clip;
    double speed = 1.0;
  };
  std::vector<State> states;
  std::string defaultState;

  // Index into `states`, or -1.
  int indexOf(std::string_view name) const;
};

}  // namespace castaway
