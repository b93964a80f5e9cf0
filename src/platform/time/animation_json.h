#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/time/animation_clip.h"

namespace castaway {

// Animation files: the states of one animated object in JSON.
//
//   {
//     "default": "idle",                      optional: the state to start in
//     "states": {
//       "idle": {"duration": 0},
//       "FadeInOut": {
//         "duration": 2.0,                    seconds, 0 or more
//         "loop": false,                      optional, default false
//         "speed": 1.0,                       optional, default 1, 0 or more
//         "curves": [                         optional
//           {"path": "mask", "property": "alpha",
//            "keys": [[0, 0], [0.5, 1], [1.5, 1], [2, 0]]}   [time, value], ascending
//         ],
//         "events": [                         optional
//           {"time": 0.8, "call": "nextDay"}
//         ]
//       }
//     }
//   }
//
// Times lie within [0, duration]; a looping state needs a duration above 0.
// Unknown fields are refused, so that a misspelt one is not silently lost.
// Bad input of any kind (not JSON, a number that overflows, a value of the
// wrong type, nesting deeper than 64 levels) is an error naming the file and
// where in it; nothing is thrown.

// What loading an animation file gave: the asset, or why there is none.
struct AnimatorLoad {
  std::shared_ptr<const AnimatorAsset> asset;
  std::string error;  // empty when loaded

  bool ok() const { return asset != nullptr; }
};

// Reads an animation file's text; `source` names it in the error, which is
// also written to the log.
AnimatorLoad parseAnimator(std::string_view json, std::string_view source);

// Reads an animation file from disk.
AnimatorLoad loadAnimatorFile(const std::string& path);

}  // namespace castaway
