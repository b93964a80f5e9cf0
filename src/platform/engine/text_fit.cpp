/*
 * Finds labels that are larger than their node's rectangle. check walks the tree, checkNode picks
 * the texts each label may show, and checkText measures each one at the configured scales and
 * records the worst excess. Sizes are laid out in output pixels and divided by the scale, so that
 * they compare with node sizes in canvas units. Fonts opened on the way stay in fonts_ for later
 * checks.
 */
#include "platform/engine/text_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/label_layout.h"
#include "platform/engine/rich_text.h"

namespace castaway::engine {

namespace {

// Rounds to one decimal: 12.46 gives "12.5", and 3.0 prints as "3" because the stream drops
// trailing zeros.
std::string units(float amount) {
  std::ostringstream out;
  out << std::round(amount * 10.0f) / 10.0f;
  return out.str();
}

}  // namespace

std::string TextOverflow::describe() const {
  std::string out = path + ": ";
  if (wider > 0.0f) out += units(wider) + " units too wide";
  if (wider > 0.0f && taller > 0.0f) out += ", ";
  if (taller > 0.0f) out += units(taller) + " units too tall";
  std::string shown = plainText(text);
  // Line breaks are shown as a backslash and an n, which keeps the report on one line. The search
  // resumes at the backslash just written, so it always moves on.
  for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at)) {
    shown.replace(at, 1, "\\n");
  }
  return out + " (" + source + ": \"" + shown + "\")";
}

TextFitCheck::TextFitCheck(std::string fontFile, std::vector<float> scales)
    : fonts_(std::move(fontFile)), scales_(std::move(scales)) {}

Vec2 TextFitCheck::measure(std::string_view text, const TextWidget& style, float boxWidth,
                           float scale) {
  // The same pixel sizes the renderer picks for this scale.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
  // A box 120.4 units wide at scale 1.5 wraps at 181 pixels. Without wrapping the width is 0, the
  // same value TextKey uses for it.
  const int wrapWidth =
      style.wrap ? std::max(0, static_cast<int>(std::lround(boxWidth * scale))) : 0;
  const LabelLayout layout =
      layoutLabel(fonts_.at(pixelSize), text, style.color, wrapWidth, style.lineSpacing);
  if (layout.lines.empty()) return {};
  // Back to canvas units: 300 pixels at scale 2 are 150 units.
  return {layout.widest / scale, static_cast<float>(layout.height) / scale};
}

std::vector<TextOverflow> TextFitCheck::check(const Node& root, const Translate& translate) {
  std::vector<TextOverflow> out;
  checkNode(root, root.name(), translate, out);
  return out;
}

void TextFitCheck::checkNode(const Node& node, const std::string& path, const Translate& translate,
                             std::vector<TextOverflow>& out) {
  if (const TextWidget* text = node.text()) {
    // A key takes precedence over the literal text, which is then not checked.
    if (!text->key.empty()) {
      checkText(node, path, "textKey " + text->key, translate(text->key), out);
    } else {
      checkText(node, path, "text", text->text, out);
    }
    for (const std::string& sample : text->fitSamples) {
      checkText(node, path, "fitSample " + sample, translate(sample), out);
    }
  }
  for (const Node* child : node.children()) {
    checkNode(*child, path + "/" + child->name(), translate, out);
  }
}

void TextFitCheck::checkText(const Node& node, const std::string& path, std::string source,
                             const std::string& text, std::vector<TextOverflow>& out) {
  if (text.empty()) return;
  // Counts texts, not layouts: a text measured at three scales adds one.
  ++measured_;
  const TextWidget& style = *node.text();
  const Vec2 box = node.effectiveSize();
  // Both excesses start at 0, so a text smaller than its box never gives a negative one. Width and
  // height are tracked apart and may come from different scales.
  TextOverflow worst{path, std::move(source), text, 0.0f, 0.0f};
  for (const float scale : scales_) {
    const Vec2 size = measure(text, style, box.x, scale);
    worst.wider = std::max(worst.wider, size.x - box.x);
    worst.taller = std::max(worst.taller, size.y - box.y);
  }
  // The slack is a threshold and is not subtracted: 0.4 units over counts as fitting, 0.6 is
  // reported as 0.6.
  if (worst.wider <= kSlack) worst.wider = 0.0f;
  if (worst.taller <= kSlack) worst.taller = 0.0f;
  if (worst.wider > 0.0f || worst.taller > 0.0f) out.push_back(std::move(worst));
}

}  // namespace castaway::engine
