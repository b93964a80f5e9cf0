/*
 * Walks the player through a fixed list of marks: an index picks a mark's text and targets, the
 * targets' canvas rectangles are merged into one, and the dim strips, ring, arrow and card are
 * laid round the result. `current_` is the shared state: it holds the index while a mark is up and
 * is empty otherwise, and taps and skips are ignored while it is empty. bind has to run before
 * start, because showing a mark reads the nodes and targets it fills.
 */
#include "screens/run/coach_marks.h"

#include <algorithm>
#include <string>

#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "profile/player_settings.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

// The overlay's nodes, by path from the game panel's root.
constexpr std::string_view kRoot = "coachMarks";

void click() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
}

// The smallest rectangle that holds both, along with any gap between them: {0, 0, 10, 10} and {20,
// 5, 10, 10} give {0, 0, 30, 15}.
engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w);
  const float y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Moves all four sides out by `by`, so width and height gain twice that. A negative `by` shrinks
// the rectangle, which is how place insets the frame.
engine::Rect grown(const engine::Rect& r, float by) {
  return {r.x - by, r.y - by, r.w + 2.0f * by, r.h + 2.0f * by};
}

// `r` cut to what lies inside `bounds`.
engine::Rect within(const engine::Rect& r, const engine::Rect& bounds) {
  const float x0 = std::max(r.x, bounds.x);
  const float y0 = std::max(r.y, bounds.y);
  const float x1 = std::min(r.x + r.w, bounds.x + bounds.w);
  const float y1 = std::min(r.y + r.h, bounds.y + bounds.h);
  // Rectangles that do not meet would come out with a negative size; it is held at zero.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

const std::array<CoachMarks::Mark, 5>& CoachMarks::marks() {
  // The needs and what lowers them; the draw, its price and what it brings;
  // the mind and the crazed castaway's SSR; the market's two halves; the
  // rescue.
  static const std::array<Mark, 5> kMarks = {{
      {"coach_needs",
       {"hpBarIcon", "hpBar", "healtTxt", "waterBarIcon", "waterBar", "mindBarIcon", "mindBar",
        "mindStateTxt"}},
      {"coach_draw", {"actDraw"}},
      {"coach_mind", {"mindBarIcon", "mindBar", "mindStateTxt"}},
      {"coach_market", {"actTrade"}},
      {"coach_rescue", {"invObj/t5"}},
  }};
  return kMarks;
}

CoachMarks::CoachMarks(engine::Scene& scene) : scene_(scene) {}

void CoachMarks::bind(engine::LayoutBinder& binder) {
  using engine::Need;
  const std::string at = std::string(kRoot) + "/";
  binder.bind(root, kRoot);
  binder.bind(ring, at + "ring");
  binder.bind(arrowUp, at + "arrowUp", Need::image);
  binder.bind(arrowDown, at + "arrowDown", Need::image);
  binder.bind(card, at + "card", Need::image);
  binder.bind(info, at + "card/info", Need::text);
  binder.bind(step, at + "card/step", Need::text);
  // The two buttons are asked for but not kept: nothing here moves or hides them, and their taps
  // come in through the handlers below.
  binder.node(at + "card/skip", Need::button);
  binder.node(at + "tapAnywhere", Need::button);
  binder.bind(dimTop, at + "dimTop", Need::image);
  binder.bind(dimBottom, at + "dimBottom", Need::image);
  binder.bind(dimLeft, at + "dimLeft", Need::image);
  binder.bind(dimRight, at + "dimRight", Need::image);
  for (std::size_t i = 0; i < marks().size(); ++i) {
    // Emptied first, so that binding again does not list a target twice.
    targets_[i].clear();
    for (const std::string_view target : marks()[i].targets) {
      targets_[i].push_back(binder.bound(target));
    }
  }
  binder.handler("coachNext", [this] { next(); });
  binder.handler("coachSkip", [this] { skip(); });
}

void CoachMarks::start(bool firstRun) {
  firstRun_ = firstRun;
  // Begun, not yet seen: a new player who leaves halfway sees them again.
  if (firstRun) PlayerSettings::instance().setCoachMarksSeen(false);
  log::info("coach marks: shown", firstRun ? " on the first run" : " again");
  show(0);
}

void CoachMarks::next() {
  if (!current_) return;
  click();
  // With five marks, index 3 moves on to 4, and index 4 ends them.
  if (*current_ + 1 < marks().size()) {
    show(*current_ + 1);
  } else {
    finish();
  }
}

void CoachMarks::skip() {
  if (!current_) return;
  click();
  // Logged before finish, which empties `current_`; a skip on index 2 reads "3 of 5".
  log::info("coach marks: skipped at ", *current_ + 1, " of ", marks().size());
  finish();
}

void CoachMarks::hide() {
  current_.reset();
  root->setActive(false);
}

bool CoachMarks::shown() const {
  // The overlay can be switched on while a parent of it is off, so both the index and the real
  // visibility count.
  return current_.has_value() && root->activeInHierarchy();
}

engine::Rect CoachMarks::targetRect(std::size_t index) const {
  std::optional<engine::Rect> all;
  if (index >= targets_.size()) return {};
  for (const engine::BoundNode& target : targets_[index]) {
    // A target the layout lacks (reported at start-up) is left out.
    if (!target.bound()) continue;
    const engine::Rect r = target->canvasRect();
    // The first bound target starts the union. Starting from an empty rectangle instead would
    // stretch it to the canvas origin.
    all = all ? unite(*all, r) : r;
  }
  // With no bound target the rectangle is empty at the origin, and place then rings a 12 by 12
  // square at the frame's centre.
  return all.value_or(engine::Rect{});
}

void CoachMarks::show(std::size_t index) {
  if (!root.bound()) {
    log::warning("coach marks: the game screen has no coachMarks overlay");
    current_.reset();
    return;
  }
  current_ = index;
  root->setActive(true);
  info->setText(tr(marks()[index].text));
  step->setText(std::to_string(index + 1) + " / " + std::to_string(marks().size()));
  place(targetRect(index));
}

void CoachMarks::put(const engine::BoundNode& part, const engine::Rect& rect, bool resize) {
  engine::Node& n = *part;
  const engine::Node* parent = n.parent();
  if (parent == nullptr) return;  // the stand-in of a part the layout lacks
  // The parent's frame: canvas point = offset + scale * local point, with
  // the child's anchor and pivot at the centres.
  const engine::Placement frame = parent->placement();
  const Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  // Undoes the parent's offset and scale: a centre at x 120 under an offset of 20 and a scale of 2
  // becomes local x 50, and a width of 40 becomes 20.
  n.setPosition(
      {(centre.x - frame.offset.x) / frame.scale.x, (centre.y - frame.offset.y) / frame.scale.y});
  if (resize) n.setSize({rect.w / frame.scale.x, rect.h / frame.scale.y});
}

void CoachMarks::place(const engine::Rect& target) {
  const engine::Rect screen = scene_.screen();
  const Vec2 size = scene_.shape().frame;
  const engine::Rect frame{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  // In a frame 400 wide, a target from -200 to 200 grows to -206 to 206 and is cut back to -198 to
  // 198.
  const engine::Rect r = within(grown(target, kRingPad), grown(frame, -kRingInset));
  const float top = r.y + r.h;
  const float right = r.x + r.w;
  const float screenTop = screen.y + screen.h;
  const float screenRight = screen.x + screen.w;

  // Everything but the ring's inside is dimmed.
  put(dimTop, {screen.x, top, screen.w, std::max(0.0f, screenTop - top)}, true);
  // The top and bottom strips span the whole screen and the side strips are only as high as the
  // ring, so no two overlap and dim twice. A strip with no room left gets size zero, not a
  // negative one.
  put(dimBottom, {screen.x, screen.y, screen.w, std::max(0.0f, r.y - screen.y)}, true);
  put(dimLeft, {screen.x, r.y, std::max(0.0f, r.x - screen.x), r.h}, true);
  put(dimRight, {right, r.y, std::max(0.0f, screenRight - right), r.h}, true);
  put(ring, r, true);

  // The card on the roomier side, the arrow between it and the ring.
  const Vec2 arrow = arrowDown->size();
  const Vec2 cardSize = card->size();
  const bool above = r.y + r.h * 0.5f < frame.y + frame.h * 0.5f;
  // This is the card's centre, 0 being the frame's middle. std::clamp needs its lower bound not
  // above its upper one, so the card may be at most the frame's width less twice kEdge.
  const float cardX = std::clamp(0.0f, frame.x + kEdge + cardSize.x * 0.5f,
                                 frame.x + frame.w - kEdge - cardSize.x * 0.5f);
  // Keeps the arrow under or over the card when the target is far to one side: with a card 300
  // wide and an arrow 20 wide, its centre stays within 130 of the card's.
  const float reach = cardSize.x * 0.5f - arrow.x;
  const float arrowX = std::clamp(r.x + r.w * 0.5f, cardX - reach, cardX + reach);
  float arrowY = 0.0f;
  float cardY = 0.0f;
  if (above) {
    arrowY = top + kGap;
    cardY = arrowY + arrow.y + kGap;
  } else {
    // Y grows upwards and both values are bottom edges, so below the ring each part's own height
    // is subtracted as well.
    arrowY = r.y - kGap - arrow.y;
    cardY = arrowY - kGap - cardSize.y;
  }
  // Kept whole inside the frame, even when that brings it nearer the ring.
  cardY = std::clamp(cardY, frame.y + kEdge, frame.y + frame.h - kEdge - cardSize.y);
  arrowDown->setActive(above);
  arrowUp->setActive(!above);
  put(above ? arrowDown : arrowUp, {arrowX - arrow.x * 0.5f, arrowY, arrow.x, arrow.y}, false);
  put(card, {cardX - cardSize.x * 0.5f, cardY, cardSize.x, cardSize.y}, false);
}

void CoachMarks::finish() {
  hide();
  PlayerSettings::instance().setCoachMarksSeen(true);
  log::info("coach marks: seen", firstRun_ ? " on the first run" : "");
  firstRun_ = false;
}

}  // namespace castaway
