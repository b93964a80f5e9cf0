#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/click_list.h"
#include "platform/engine/color.h"
#include "platform/engine/geometry.h"

namespace castaway::engine {

// The parts a node can carry. A node holds at most one of each; a button or
// a toggle usually also has an image as its face. The fields are plain data:
// change them through the node (Node::text() and friends, or its setters),
// which tells the scene that the picture must be drawn again.

enum class HAlign : std::uint8_t { left, center, right };
enum class VAlign : std::uint8_t { top, middle, bottom };

// A label. `text` may carry colour markup (see rich_text.h). When the layout
// gave a term key, `key` keeps it so the label can be translated again.
struct TextWidget {
  std::string text;
  std::string key;
  float fontSize = 24.0f;  // canvas units
  Color color = Color::white();
  HAlign align = HAlign::center;
  VAlign valign = VAlign::middle;
  bool wrap = true;  // wrap at the node's width
  float lineSpacing = 1.0f;
  // Term keys of the longest texts the label is given at run time, for the
  // layout checks to fit (text_fit.h); never shown.
  std::vector<std::string> fitSamples;
};

// A picture by name (a file in assets/pictures, with or without its
// extension), tinted by `color`; without a picture it is a plain rectangle
// of that colour.
struct ImageWidget {
  std::string picture;
  Color color = Color::white();
  bool preserveAspect = false;
  // Fills the rectangle in the picture's own proportions, cutting off what
  // spills over on two sides (a full-screen background on any screen).
  bool crop = false;
};

// A horizontal (or vertical) bar filled in proportion to value in [min, max].
struct ValueBar {
  float value = 0.0f;
  float min = 0.0f;
  float max = 1.0f;
  Color fill{80, 200, 120, 255};
  Color back{0, 0, 0, 128};
  bool vertical = false;

  float fraction() const;
};

// A named handler in a layout's click or change list, with the node it is
// given (by path or name, empty for none). The binder turns these into calls.
struct HandlerRef {
  std::string name;
  std::string argument;
};

// A pressable widget with its click list. Not pressable: still shown, but
// presses pass it by.
struct Button {
  ClickList clicks;
  bool pressable = true;
  float pressScale = 0.95f;  // how far it shrinks while held
  std::vector<HandlerRef> layoutHandlers;
};

// An on/off switch. A press flips it; toggles of one group under the same
// parent are exclusive, and the one that is on stays on when pressed again.
// `graphic` names a child (by path) that is shown exactly while it is on.
struct Toggle {
  using Handler = std::function<void(bool value)>;

  bool value = false;
  bool pressable = true;
  std::string group;
  std::string graphic;
  std::vector<Handler> changed;
  std::vector<HandlerRef> layoutHandlers;
};

// A small burst of dots from the node's centre. It plays when played or when
// its node is shown, and is cleared when hidden.
struct ParticleEffect {
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    float life = 1.0f;
  };

  int count = 24;
  float lifetime = 1.0f;    // seconds each dot lives
  float speed = 160.0f;     // canvas units per second
  float gravity = -240.0f;  // canvas units per second squared (y up)
  float dotSize = 8.0f;
  Color color{255, 220, 90, 255};
  Color endColor{255, 120, 40, 0};
  bool playOnShow = true;

  // Running state.
  std::vector<Particle> particles;
  bool playing = false;
  bool wasShown = false;
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;

  bool alive() const { return playing && !particles.empty(); }
};

}  // namespace castaway::engine
