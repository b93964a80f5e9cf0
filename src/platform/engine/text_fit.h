#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/text_cache.h"

namespace castaway::engine {

// A label whose text does not fit its node's rectangle.
struct TextOverflow {
  std::string path;     // from the layout's root, e.g. "gamePanel/heading"
  std::string source;   // where the text came from: "textKey heading_game", "text", "fitSample …"
  std::string text;     // the text as laid out
  float wider = 0.0f;   // units too wide (0 when the width fits)
  float taller = 0.0f;  // units too tall (0 when the height fits)

  // "gamePanel/heading: 12.5 units too wide (textKey heading_game: "…")"
  std::string describe() const;
};

// Lays labels out as the renderer draws them (label_layout.h) and compares
// them with their nodes' sizes. Needs SDL_ttf started (SdlSession).
class TextFitCheck {
 public:
  using Translate = std::function<std::string(std::string_view key)>;

  // Canvas units may be off by this much before a label counts as too big:
  // the rounding of fonts at one pixel size.
  static constexpr float kSlack = 0.5f;

  // `fontFile`: the font the game draws with; `scales`: output pixels per
  // canvas unit to lay out at (hinting differs a little between sizes; the
  // worst counts).
  TextFitCheck(std::string fontFile, std::vector<float> scales);

  // The label's size in canvas units when laid out in a box `boxWidth` wide
  // at `scale`; {0, 0} for an empty text or when the font cannot be opened.
  Vec2 measure(std::string_view text, const TextWidget& style, float boxWidth, float scale);

  // Every text node at and under `root`, shown or not, templates too: the
  // text of its term key (through `translate`) or, without one, its text as
  // written, and the text of each of its fit samples (term keys of the
  // longest texts it is given at run time). Empty texts are skipped.
  std::vector<TextOverflow> check(const Node& root, const Translate& translate);

  bool fontOpens() { return fonts_.at(24) != nullptr; }
  // How many texts the checks so far laid out.
  std::size_t measured() const { return measured_; }

 private:
  void checkNode(const Node& node, const std::string& path, const Translate& translate,
                 std::vector<TextOverflow>& out);
  void checkText(const Node& node, const std::string& path, std::string source,
                 const std::string& text, std::vector<TextOverflow>& out);

  FontSet fonts_;
  std::vector<float> scales_;
  std::size_t measured_ = 0;
};

}  // namespace castaway::engine
