#pragma once

namespace castaway {

class UIOpenning;

// Sits on the opening's animated subtitle: the subtitle clip calls its
// nextSubtitle at the moment a new line is due, and it hands that on to the
// opening it belongs to.
class AnimatorOpenning {
 public:
  explicit AnimatorOpenning(UIOpenning* openPanel = nullptr) : openPanel(openPanel) {}

  // The clip's event: the opening shows its next line.
  void nextSubtitle() const;

  UIOpenning* openPanel;
};

}  // namespace castaway
