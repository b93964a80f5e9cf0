// The first run's coach marks on the shipped game screen: at every frame
// from 3:4 to 9:21 (and a landscape window), each mark rings the nodes it
// explains, its arrow points at them from its card, and the card stays
// whole inside the frame without covering them; the screen under them
// takes no press; a tap moves on and Skip ends them.

#include "screens/run/coach_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game_screen_fixture.h"
#include "platform/context/translate.h"
#include "platform/engine/canvas_view.h"
#include "platform/engine/hit_test.h"
#include "profile/gdata.h"
#include "profile/player_settings.h"

namespace castaway::testing {
namespace {

using engine::Rect;

struct CoachShape {
  std::string name;
  float width;
  float height;
  engine::SafeInsets insets;
};

void PrintTo(const CoachShape& shape, std::ostream* out) {
  *out << shape.name;
}

// The frames that stretch the game screen most each way, a common phone
// with its notch and home indicator, and a landscape desktop window.
const CoachShape kShapes[] = {
    {"Wide3by4", 768, 1024, {24, 0, 20, 0}},
    {"Phone9by16", 540, 960, {}},
    {"Phone390x844", 390, 844, {47, 0, 34, 0}},
    {"Tall9by21", 360, 840, {44, 0, 34, 0}},
    {"Landscape", 1280, 720, {}},
};

// Half a unit of rounding either way.
constexpr float kSlack = 0.5f;

float top(const Rect& r) {
  return r.y + r.h;
}
float right(const Rect& r) {
  return r.x + r.w;
}
bool inside(const Rect& inner, const Rect& outer, float slack = kSlack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         right(inner) <= right(outer) + slack && top(inner) <= top(outer) + slack;
}
bool overlap(const Rect& a, const Rect& b) {
  return a.x < right(b) - kSlack && b.x < right(a) - kSlack && a.y < top(b) - kSlack &&
         b.y < top(a) - kSlack;
}
std::string described(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         " x " + std::to_string(r.h) + ")";
}

// The profile loaded as the title loads it (this program has no title):
// a new one, without a fatesand entry.
class NewProfileGameScreen : public GameScreenTest {
 protected:
  NewProfileGameScreen() { GData::initMoney(); }
};

class CoachMarksAtShapes : public NewProfileGameScreen,
                           public ::testing::WithParamInterface<CoachShape> {
 protected:
  // Where the mark's targets lie, found in the layout by their paths.
  Rect targets(const CoachMarks::Mark& mark) {
    Rect all{};
    bool first = true;
    for (const std::string_view path : mark.targets) {
      const engine::Node* n = scene.find("main/gamePanel/" + std::string(path));
      EXPECT_NE(n, nullptr) << path;
      if (n == nullptr) continue;
      const Rect r = n->canvasRect();
      if (first) {
        all = r;
        first = false;
        continue;
      }
      const float x1 = std::max(right(all), right(r));
      const float y1 = std::max(top(all), top(r));
      all.x = std::min(all.x, r.x);
      all.y = std::min(all.y, r.y);
      all.w = x1 - all.x;
      all.h = y1 - all.y;
    }
    return all;
  }
  Rect rect(engine::NodeId id) { return scene.find(id)->canvasRect(); }
};

TEST_P(CoachMarksAtShapes, EachMarkRingsItsTargetAndPointsAtItFromInsideTheFrame) {
  const CoachShape& shape = GetParam();
  scene.setShape(engine::shapeCanvas(shape.width, shape.height, shape.insets));
  const Vec2 size = scene.shape().frame;
  const Rect frame{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  const Rect screenRect = scene.screen();

  CoachMarks& coach = enter(RunKind::normal).coachMarks();
  ASSERT_TRUE(coach.shown()) << "a new profile's first normal run teaches";
  const auto& marks = CoachMarks::marks();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(std::string(marks[i].text));
    ASSERT_EQ(coach.current(), i);
    EXPECT_EQ(described(coach.targetRect(i)), described(targets(marks[i])));
    const Rect target = targets(marks[i]);
    ASSERT_TRUE(inside(target, frame))
        << "the target itself is on the frame: " << described(target);

    // The ring: round the target at its padding, short of the frame's edge.
    const Rect ring = rect(coach.ring);
    const float pad = CoachMarks::kRingPad;
    const float inset = CoachMarks::kRingInset;
    EXPECT_NEAR(ring.x, std::max(target.x - pad, frame.x + inset), kSlack);
    EXPECT_NEAR(ring.y, std::max(target.y - pad, frame.y + inset), kSlack);
    EXPECT_NEAR(right(ring), std::min(right(target) + pad, right(frame) - inset), kSlack);
    EXPECT_NEAR(top(ring), std::min(top(target) + pad, top(frame) - inset), kSlack);
    EXPECT_TRUE(inside(target, ring, 0.0f)) << "ring " << described(ring);

    // The arrow: one shown, its tip at the ring's near edge, over the target.
    const bool down = scene.find(coach.arrowDown)->activeInHierarchy();
    EXPECT_NE(down, scene.find(coach.arrowUp)->activeInHierarchy()) << "exactly one arrow";
    const Rect arrow = rect(down ? coach.arrowDown : coach.arrowUp);
    const float tipX = arrow.x + arrow.w * 0.5f;
    EXPECT_GE(tipX, target.x) << "arrow " << described(arrow) << ", target " << described(target);
    EXPECT_LE(tipX, right(target))
        << "arrow " << described(arrow) << ", target " << described(target);
    if (down) {
      EXPECT_NEAR(arrow.y, top(ring) + CoachMarks::kGap, kSlack);
    } else {
      EXPECT_NEAR(top(arrow), ring.y - CoachMarks::kGap, kSlack);
    }
    EXPECT_TRUE(inside(arrow, frame)) << described(arrow);

    // The card: whole inside the frame, beyond the arrow, off the target.
    const Rect card = rect(coach.card);
    EXPECT_TRUE(inside(card, frame, kSlack - CoachMarks::kEdge))
        << "card " << described(card) << ", frame " << described(frame);
    EXPECT_FALSE(overlap(card, ring)) << "card " << described(card) << ", ring " << described(ring);
    EXPECT_FALSE(overlap(card, arrow))
        << "card " << described(card) << ", arrow " << described(arrow);
    EXPECT_TRUE(down ? card.y >= top(arrow) - kSlack : top(card) <= arrow.y + kSlack);

    // The dim: all of the screen but the ring, in four pieces that leave
    // the ring clear.
    float dimmed = 0.0f;
    for (const engine::NodeId piece :
         {coach.dimTop, coach.dimBottom, coach.dimLeft, coach.dimRight}) {
      const Rect r = rect(piece);
      EXPECT_FALSE(overlap(r, ring)) << described(r);
      EXPECT_TRUE(inside(r, screenRect)) << described(r);
      dimmed += r.w * r.h;
    }
    EXPECT_NEAR(dimmed + ring.w * ring.h, screenRect.w * screenRect.h, 4.0f);

    // The text, and how far along it is.
    EXPECT_EQ(scene.find(coach.info)->text()->text, tr(marks[i].text));
    EXPECT_EQ(scene.find(coach.step)->text()->text,
              std::to_string(i + 1) + " / " + std::to_string(marks.size()));

    // The target takes no press while the mark explains it: a tap there
    // moves on.
    const Vec2 middle{target.x + target.w * 0.5f, target.y + target.h * 0.5f};
    const engine::Node* hit = engine::hitTest(scene.root(), middle);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "tapAnywhere");
    ASSERT_TRUE(tap(hit->id()));
  }
  EXPECT_FALSE(coach.shown()) << "a tap on the last mark ends them";
  EXPECT_FALSE(PlayerSettings::instance().coachMarksDue(true)) << "seen, and stored";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoachMarksAtShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<CoachShape>& info) {
                           return info.param.name;
                         });

class CoachMarksTest : public NewProfileGameScreen {};

TEST_F(CoachMarksTest, SkipEndsThemAtAnyMarkAndTheNextRunDoesNotTeachAgain) {
  CoachMarks& coach = enter(RunKind::normal).coachMarks();
  ASSERT_TRUE(coach.shown());
  ASSERT_TRUE(tap("main/gamePanel/coachMarks/tapAnywhere"));
  ASSERT_EQ(coach.current(), 1u);
  ASSERT_TRUE(tap("main/gamePanel/coachMarks/card/skip"));
  EXPECT_FALSE(coach.shown());
  EXPECT_FALSE(shown("main/gamePanel/coachMarks"));
  // The buttons under them take presses again.
  const engine::Node* draw = scene.find("main/gamePanel/actDraw");
  const engine::Rect r = draw->canvasRect();
  EXPECT_EQ(engine::hitTest(scene.root(), {r.x + r.w * 0.5f, r.y + r.h * 0.5f}), draw);
  enter(RunKind::normal);
  EXPECT_FALSE(coach.shown());
}

TEST_F(CoachMarksTest, OnlyANormalRunTeaches) {
  for (const RunKind kind : {RunKind::trade, RunKind::survive, RunKind::combo100}) {
    SCOPED_TRACE(std::string(runKindName(kind)));
    EXPECT_FALSE(enter(kind).coachMarks().shown());
  }
  EXPECT_TRUE(enter(RunKind::hard).coachMarks().shown()) << "hard play is a normal run";
}

TEST_F(CoachMarksTest, LeavingTheScreenHidesThemAndTheyComeBackUntilSeen) {
  CoachMarks& coach = enter(RunKind::normal).coachMarks();
  ASSERT_TRUE(tap("main/gamePanel/coachMarks/tapAnywhere"));
  UIMgr::instance()->showPanel("openningPanel");
  EXPECT_FALSE(coach.shown());
  EXPECT_TRUE(PlayerSettings::instance().coachMarksDue(false))
      << "begun and not seen: due even once the profile is no longer new";
  reshow();
  ASSERT_TRUE(coach.shown());
  EXPECT_EQ(coach.current(), 0u) << "from the first mark";
}

}  // namespace
}  // namespace castaway::testing
