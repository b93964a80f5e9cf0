#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/easing.h"
#include "platform/time/vec2.h"

namespace castaway {

// One step of a panel's movement, as its layout writes it (the format is in
// docs/layout-format.md, "Movements"). Steps run one after another: a tween
// or a pause holds the next step back until it is over, every other step
// takes no time.
struct MovementStep {
  enum class Kind {
    show,         // shows the node at `path`
    hide,         // hides it
    move,         // tweens its local position to `to` (from `from`, or where it is)
    scale,        // tweens its scale from `from` to `to` (or to the scale it has)
    fade,         // tweens its image's alpha (its text's without an image) to `to.x`
    pause,        // a pause of `seconds`
    music,        // plays the music `name` from its start (`loop`, `volume`, `pitch`)
    musicVolume,  // sets the music volume to `from.x` if given, then fades it to `to.x`
    stopMusic,    // stops the music
    play,         // switches the animator `animator` to its state `name`
    sound,        // plays the effect `name` on a free effect player
  };

  Kind kind = Kind::show;
  std::string path;  // node path from the panel's root; "" is the root
  std::optional<Vec2> from;
  std::optional<Vec2> to;  // for one-number values (fades, volumes) in x and y alike
  double seconds = 0.0;
  Ease ease = Ease::linear;
  // A tween that does not hold the next step back (it still belongs to the
  // movement). The music's fades never hold it: like every fade of the music
  // they replace the one before and run on their own.
  bool wait = true;
  std::string name;      // the music or effect clip, or the state to play
  std::string animator;  // for play
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;

  // A node tween: what conflicts between movements are about.
  bool tweensNode() const;
  // Holds the next step back.
  bool holds() const;

  bool operator==(const MovementStep&) const = default;
};

// A named movement of a panel ("open", "close", …).
struct Movement {
  std::string name;
  std::vector<MovementStep> steps;

  bool operator==(const Movement&) const = default;
};

// Reads the "movements" object of a panel's props: movement name → list of
// steps. Each problem is added to `errors` as a line naming the movement and
// the step; a movement with a bad step is left out.
std::vector<Movement> parseMovements(const nlohmann::json& movements,
                                     std::vector<std::string>& errors);

// The curves by the names the data uses: "linear", "outCubic", "outBack".
std::optional<Ease> easeNamed(std::string_view name);

}  // namespace castaway
