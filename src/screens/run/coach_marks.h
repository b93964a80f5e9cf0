#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/bound_node.h"
#include "platform/engine/geometry.h"
#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"

namespace castaway {

// The first run's coach marks over the game screen ("coachMarks",
// layouts/coachMarks.json, included by the game panel): five short marks,
// one after another, each pointing at what it explains. The screen is
// dimmed around the mark's target, a sand ring lies round it, and an arrow
// points at it from the card that explains it: above the target when it
// lies in the lower half of the frame, below it otherwise. A tap anywhere
// moves on, the card's Skip ends them, and so does the back key.
//
// The game screen starts them on a new profile's first normal run (and on
// every normal run until that profile has seen them to their end or skipped
// them: PlayerSettings::coachMarksDue); its menu's "how to play" shows them
// again at any time.
class CoachMarks {
 public:
  // A mark: its text (a term key) and the nodes of the game panel it rings,
  // by path from the panel's root (the ring takes in all of them).
  struct Mark {
    std::string_view text;
    std::vector<std::string_view> targets;
  };
  static const std::array<Mark, 5>& marks();

  // Room between a target and its ring, between the ring and the arrow's
  // tip, and between the arrow and the card; the card keeps this far from
  // the frame's edges.
  static constexpr float kRingPad = 6.0f;
  static constexpr float kGap = 4.0f;
  static constexpr float kEdge = 8.0f;
  // The ring keeps this far inside the frame, where a target reaches its
  // edge (the needs' rows span the frame's width), so all of it shows.
  static constexpr float kRingInset = 2.0f;

  explicit CoachMarks(engine::Scene& scene);

  // Finds the overlay's nodes and every mark's targets in the game panel's
  // layout, and offers the handlers of its tap-anywhere and Skip buttons.
  void bind(engine::LayoutBinder& binder);

  // Shows the first mark. `firstRun`: the profile's own first time, stored
  // as begun now and as seen at the end.
  void start(bool firstRun);
  // A tap: the next mark, or the end after the last (with the click).
  void next();
  // Skip, or the back key: the end (with the click).
  void skip();
  // The screen closes: the marks go, and nothing is stored.
  void hide();

  bool shown() const;
  // The mark shown now, from 0; none while hidden.
  std::optional<std::size_t> current() const { return current_; }
  // Where mark `index`'s targets lie on the canvas, all of them together.
  engine::Rect targetRect(std::size_t index) const;

  // The overlay's parts (set by bind).
  engine::BoundNode root, ring, arrowUp, arrowDown, card, info, step;
  engine::BoundNode dimTop, dimBottom, dimLeft, dimRight;

 private:
  void show(std::size_t index);
  // Puts the dim, the ring, the arrow and the card round `target`.
  void place(const engine::Rect& target);
  // Centres `part` on the canvas rectangle `rect` and gives it that size.
  static void put(const engine::BoundNode& part, const engine::Rect& rect, bool resize);
  void finish();

  engine::Scene& scene_;
  std::array<std::vector<engine::BoundNode>, 5> targets_;
  std::optional<std::size_t> current_;
  bool firstRun_ = false;
};

}  // namespace castaway
