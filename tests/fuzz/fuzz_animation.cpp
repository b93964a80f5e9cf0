// Animation files (assets/animations/*.json): the states of an animated
// object with their curves and events.

#include "fuzz_support.h"
#include "platform/time/animation_json.h"

using namespace castaway;

// The fuzzer calls this over and over in one process with arbitrary bytes; a refused input is a
// normal result and returns 0 as well.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const AnimatorLoad load = parseAnimator(fuzz::asText(data, size), "animations/fuzz.json");
  // The two sides differ only when exactly one holds: loaded, or an error text.
  fuzz::require(load.ok() != !load.error.empty(), "an animation loads or says why not");
  if (!load.ok()) return 0;
  for (const AnimatorAsset::State& state : load.asset->states) {
    const AnimationClip& clip = state.clip;
    fuzz::require(clip.duration >= 0.0 && state.speed >= 0.0, "durations and speeds are 0 or more");
    for (const Curve& curve : clip.curves) {
      for (std::size_t i = 0; i < curve.keys.size(); ++i) {
        fuzz::require(curve.keys[i].time >= 0.0 && curve.keys[i].time <= clip.duration,
                      "keys lie within the clip");
        // Equal times are allowed. The i == 0 test comes first so that keys[i - 1] is never read
        // before the start.
        fuzz::require(i == 0 || curve.keys[i - 1].time <= curve.keys[i].time,
                      "keys are in time order");
      }
      // Samples the start, middle, end and one past the end; the values are dropped, as only a
      // crash matters.
      for (const double at : {0.0, clip.duration / 2, clip.duration, clip.duration + 1}) {
        (void)curve.sample(at);
      }
    }
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
      fuzz::require(i == 0 || clip.events[i - 1].time <= clip.events[i].time,
                    "events are in time order");
    }
  }
  return 0;
}
