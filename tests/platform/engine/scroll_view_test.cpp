// Scroll views: drags, the glide after them on virtual time, the ends, the
// wheel, presses on rows against drags, and rows outside the view neither
// drawn nor pressed.
#include "platform/engine/scroll_view.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/sdl_handles.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 32;
constexpr float kRowHeight = 60.0f;
// The view spans y -50 .. 250 on the canvas; its content 32 rows of 60.
constexpr float kViewTop = 250.0f;
constexpr float kViewHeight = 300.0f;
constexpr float kRange = kRows * kRowHeight - kViewHeight;

// A list like the achievement list: "listObj" (the view) holding
// "listContent" with the rows "item1" … "item32" as buttons, each counting
// its clicks.
struct List {
  explicit List(Engine& engine) : scene(engine.scene()) {
    Node& view = scene.create("listObj");
    view.setPosition({0, 100});
    view.setSize({300, kViewHeight});
    view.addScroll();
    viewId = view.id();
    Node& content = scene.create("listContent", view);
    content.setAnchor({0.5f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    content.setSize({300, kRows * kRowHeight});
    clicks.assign(kRows, 0);
    for (int i = 0; i < kRows; ++i) {
      Node& row = scene.create("item" + std::to_string(i + 1), content);
      row.setAnchor({0.5f, 1.0f});
      row.setPivot({0.5f, 1.0f});
      row.setPosition({0, -kRowHeight * static_cast<float>(i)});
      row.setSize({300, kRowHeight});
      row.addImage().color = i % 2 == 0 ? Color{255, 0, 0, 255} : Color{0, 0, 255, 255};
      row.addButton().clicks.add([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
      rows.push_back(row.id());
    }
  }

  Node& view() const { return *scene.find(viewId); }
  Node& row(int index) const { return *scene.find(rows[static_cast<std::size_t>(index)]); }
  float offset() const { return scrollOffset(view()); }
  float velocity() const { return static_cast<const Node&>(view()).scroll()->velocity; }
  // Where the centre of a row stands on the canvas now.
  Vec2 centreOf(int index) const {
    const Rect r = row(index).canvasRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  int totalClicks() const {
    int n = 0;
    for (const int c : clicks) n += c;
    return n;
  }

  Scene& scene;
  NodeId viewId;
  std::vector<NodeId> rows;
  std::vector<int> clicks;
};

class ScrollViewTest : public ::testing::Test {
 protected:
  // A drag from `from` moving up by `dy` in `frames` frames of 1/fps, the
  // pointer then held still for `hold` seconds before it lets go.
  void drag(Vec2 from, float dy, int frames, double hold = 0.0) {
    const double frame = 1.0 / engine.targetFrameRate();
    engine.pointerDown(from);
    for (int i = 1; i <= frames; ++i) {
      engine.runFor(frame);
      engine.pointerMove({from.x, from.y + dy * static_cast<float>(i) / frames});
    }
    if (hold > 0.0) engine.runFor(hold);
    engine.pointerUp({from.x, from.y + dy});
  }

  testing::FreshGame fresh;
  Engine engine;
  List list{engine};
};

TEST_F(ScrollViewTest, TheRangeIsTheContentBelowTheView) {
  EXPECT_FLOAT_EQ(scrollRange(list.view()), kRange);
  EXPECT_EQ(list.offset(), 0.0f);
  EXPECT_FLOAT_EQ(list.centreOf(0).y, kViewTop - kRowHeight / 2);
  // A row sticking out below the content counts; a hidden one does not.
  list.row(kRows - 1).setPosition({0, -kRowHeight * kRows});
  EXPECT_FLOAT_EQ(scrollRange(list.view()), kRange + kRowHeight);
  list.row(kRows - 1).setActive(false);
  EXPECT_FLOAT_EQ(scrollRange(list.view()), kRange);
  // Shorter content: the offset is brought back in range.
  EXPECT_TRUE(scrollTo(list.view(), kRange));
  list.view().child(0)->setSize({300, (kRows - 1) * kRowHeight});
  EXPECT_FLOAT_EQ(scrollRange(list.view()), kRange - kRowHeight);
  EXPECT_TRUE(scrollBy(list.view(), 0));
  EXPECT_FLOAT_EQ(list.offset(), kRange - kRowHeight);
  // Only a scroll view scrolls.
  EXPECT_FALSE(scrollTo(list.row(0), 10));
  EXPECT_EQ(scrollRange(list.row(0)), 0.0f);
}

TEST_F(ScrollViewTest, DragMovesTheContentWithThePointer) {
  engine.pointerDown({0, 0});
  engine.runFor(0.05);
  engine.pointerMove({0, 60});
  EXPECT_FLOAT_EQ(list.offset(), 60.0f);
  EXPECT_FLOAT_EQ(list.centreOf(0).y, kViewTop - kRowHeight / 2 + 60.0f);
  engine.runFor(0.05);
  engine.pointerMove({0, 40});  // back down a little
  EXPECT_FLOAT_EQ(list.offset(), 40.0f);
  engine.runFor(0.5);  // held still, then let go: no glide
  engine.pointerUp({0, 40});
  EXPECT_FALSE(engine.scrolls().moving());
  engine.runFor(1.0);
  EXPECT_FLOAT_EQ(list.offset(), 40.0f);
  EXPECT_EQ(list.totalClicks(), 0);
}

// A flick of 2000 units/s glides on after release and stops by itself; the
// same flick ends at the same offset whatever the frame rate.
struct GlideCase {
  const char* name;
  int fps;
};

class ScrollGlideTest : public ScrollViewTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(ScrollGlideTest, ReleaseGlidesOnThenStops) {
  engine.setTargetFrameRate(GetParam().fps);
  const int frames = GetParam().fps / 10;  // 200 units in 0.1 s
  drag({0, -40}, 200, frames);
  EXPECT_FLOAT_EQ(list.offset(), 200.0f);
  EXPECT_NEAR(list.velocity(), 2000.0f, 1.0f);
  EXPECT_TRUE(engine.scrolls().moving());
  engine.runFor(0.1);
  const float early = list.offset();
  EXPECT_GT(early, 300.0f);  // still moving, slowing down
  EXPECT_LT(early, 400.0f);
  engine.runFor(5.0);
  EXPECT_FALSE(engine.scrolls().moving());
  EXPECT_EQ(list.velocity(), 0.0f);
  // The whole way: v0 * T * (1 - stop / v0).
  const double glide = (2000.0 - kGlideStopSpeed) * kGlideTimeConstant;
  EXPECT_NEAR(list.offset(), 200.0 + glide, 0.5);
  // Stopped: the loop has nothing left to move and the run can end.
  engine.run();
  EXPECT_TRUE(engine.idle());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ScrollGlideTest,
                         ::testing::Values(GlideCase{"At30fps", 30}, GlideCase{"At60fps", 60},
                                           GlideCase{"At120fps", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, StopsHardAtEitherEnd) {
  drag({0, 100}, -150, 6, 0.2);  // pulled down at the top: nothing to show above
  EXPECT_EQ(list.offset(), 0.0f);
  // A hard flick (5000 units/s, some 1900 units of glide) stops exactly at the end.
  drag({0, -40}, 250, 3);
  EXPECT_TRUE(engine.scrolls().moving());
  engine.runFor(5.0);
  EXPECT_FLOAT_EQ(list.offset(), kRange);
  EXPECT_EQ(list.velocity(), 0.0f);
  EXPECT_FALSE(engine.scrolls().moving());
  // The last row's bottom sits on the view's bottom edge.
  EXPECT_NEAR(list.row(kRows - 1).canvasRect().y, kViewTop - kViewHeight, 1e-3);
  // The API clamps too, and setting the offset ends a glide.
  scrollTo(list.view(), 0);
  drag({0, -40}, 250, 3);
  ASSERT_TRUE(engine.scrolls().moving());
  EXPECT_TRUE(scrollTo(list.view(), -50));
  EXPECT_EQ(list.offset(), 0.0f);
  EXPECT_FALSE(engine.scrolls().moving());
  EXPECT_TRUE(scrollBy(list.view(), 1e6f));
  EXPECT_FLOAT_EQ(list.offset(), kRange);
}

TEST_F(ScrollViewTest, TheWheelScrollsBySteps) {
  EXPECT_FALSE(engine.wheel({0, 100}, 1));  // up at the top: nothing moves
  EXPECT_TRUE(engine.wheel({0, 100}, -1));  // towards the player: further down
  EXPECT_FLOAT_EQ(list.offset(), 60.0f);
  EXPECT_TRUE(engine.wheel(list.centreOf(2), -2.5f));  // over a row, in fractions
  EXPECT_FLOAT_EQ(list.offset(), 210.0f);
  EXPECT_TRUE(engine.wheel({0, 100}, 1));
  EXPECT_FLOAT_EQ(list.offset(), 150.0f);
  EXPECT_FALSE(engine.wheel({0, -200}, -1));  // outside the view
  EXPECT_FLOAT_EQ(list.offset(), 150.0f);
  EXPECT_EQ(list.totalClicks(), 0);
}

// A press on a row that moves less than the threshold is a tap on it; one
// that moves further is a drag and presses nothing.
struct PressCase {
  const char* name;
  Vec2 move;
  int clicks;
  float offset;
};

class ScrollPressTest : public ScrollViewTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ScrollPressTest, ATapPressesTheRowADragDoesNot) {
  const Vec2 start = list.centreOf(1);
  engine.pointerDown(start);
  EXPECT_EQ(engine.scene().held(), list.row(1).id());
  engine.runFor(0.05);
  const Vec2 to = start + GetParam().move;
  engine.pointerMove(to);
  engine.runFor(0.3);
  engine.pointerUp(to);
  EXPECT_EQ(list.clicks[1], GetParam().clicks);
  EXPECT_EQ(list.totalClicks(), GetParam().clicks);
  EXPECT_FLOAT_EQ(list.offset(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScrollPressTest,
    ::testing::Values(PressCase{"StillIsATap", {0, 0}, 1, 0},
                      PressCase{"BelowTheThresholdIsATap", {0, kDragThreshold - 1}, 1, 0},
                      PressCase{"SidewaysIsATap", {20, 0}, 1, 0},
                      PressCase{"AtTheThresholdIsADrag", {0, kDragThreshold}, 0, kDragThreshold},
                      PressCase{"FurtherIsADrag", {0, 25}, 0, 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, ADragLetsGoOfTheRowItBeganOn) {
  const Vec2 start = list.centreOf(2);
  engine.pointerDown(start);
  EXPECT_EQ(engine.scene().held(), list.row(2).id());
  engine.runFor(0.05);
  engine.pointerMove(start + Vec2{0, 30});
  EXPECT_EQ(engine.scene().held(), NodeId{});  // no press feedback while dragging
  engine.runFor(0.05);
  engine.pointerMove(start);  // back over the row before letting go
  engine.runFor(0.3);
  engine.pointerUp(start);
  EXPECT_EQ(list.totalClicks(), 0);
  EXPECT_EQ(list.offset(), 0.0f);
}

TEST_F(ScrollViewTest, APressOnAGlidingListStopsItAndPressesNothing) {
  drag({0, -40}, 200, 6);
  engine.runFor(0.1);
  ASSERT_TRUE(engine.scrolls().moving());
  const float stoppedAt = list.offset();
  EXPECT_TRUE(engine.tap({0, 100}));
  EXPECT_EQ(list.totalClicks(), 0);
  EXPECT_FALSE(engine.scrolls().moving());
  engine.runFor(1.0);
  EXPECT_EQ(list.offset(), stoppedAt);
  // Once it stands, a tap presses the row again.
  EXPECT_TRUE(engine.tap({0, 100}));
  EXPECT_EQ(list.totalClicks(), 1);
}

TEST_F(ScrollViewTest, ARowOutsideTheViewCannotBePressed) {
  // Row 6 lies below the view's bottom edge (y -50) but on the canvas.
  const Vec2 below = list.centreOf(5);
  ASSERT_LT(below.y, kViewTop - kViewHeight);
  ASSERT_GT(below.y, -400.0f);
  EXPECT_EQ(hitTest(engine.scene().root(), below), nullptr);
  EXPECT_FALSE(engine.tapNode(list.row(5).id()));
  engine.tap(below);
  EXPECT_EQ(list.totalClicks(), 0);
  // A row scrolled up past the top edge is out of reach the same way.
  scrollTo(list.view(), 2 * kRowHeight);
  EXPECT_GT(list.centreOf(0).y, kViewTop);
  EXPECT_FALSE(engine.tapNode(list.row(0).id()));
  // Scrolled into the view, row 6 takes presses.
  EXPECT_TRUE(engine.tapNode(list.row(5).id()));
  EXPECT_EQ(list.clicks[5], 1);
}

TEST_F(ScrollViewTest, AViewDestroyedWhileGlidingIsDropped) {
  drag({0, -40}, 200, 6);
  ASSERT_TRUE(engine.scrolls().moving());
  engine.scene().destroy(list.viewId);
  EXPECT_FALSE(engine.scrolls().moving());
  engine.runFor(1.0);
  // And mid-drag.
  List again(engine);
  engine.pointerDown({0, 0});
  engine.pointerMove({0, 50});
  engine.scene().destroy(again.viewId);
  engine.pointerMove({0, 80});
  engine.pointerUp({0, 80});
  EXPECT_FALSE(engine.scrolls().moving());
}

TEST_F(ScrollViewTest, LayoutsDeclareScrollViewsAndCopiesKeepTheOffset) {
  const LayoutLoad load = engine.layouts().loadText(R"({
    "name": "listObj", "type": "scroll", "size": [300, 200], "offset": 500,
    "wheelStep": 40, "inertia": false, "color": "#203040",
    "children": [{"name": "listContent", "size": [300, 600],
                  "anchor": [0.5, 1], "pivot": [0.5, 1]}]})",
                                                    "layouts/list.json", engine.scene().root());
  ASSERT_TRUE(load.ok());
  Node& view = *load.root;
  const ScrollView& state = *static_cast<const Node&>(view).scroll();
  EXPECT_FLOAT_EQ(state.offset, 400.0f);  // 500 clamped to the content's range
  EXPECT_FLOAT_EQ(state.wheelStep, 40.0f);
  EXPECT_FALSE(state.inertia);
  EXPECT_NE(static_cast<const Node&>(view).image(), nullptr);  // a face of its own
  Node& copy = engine.scene().instantiate(view, engine.scene().root());
  EXPECT_FLOAT_EQ(scrollOffset(copy), 400.0f);
  copy.setPosition({0, -300});  // out of the way of the presses below
  // Without inertia a flick stops where the pointer lets go.
  scrollTo(view, 0);
  engine.pointerDown({0, 0});
  engine.runFor(1.0 / 60);
  engine.pointerMove({0, 50});
  engine.pointerUp({0, 50});
  EXPECT_FALSE(engine.scrolls().moving());
  EXPECT_FLOAT_EQ(scrollOffset(view), 50.0f);
}

// The list drawn offscreen, one pixel per canvas unit: rows show inside the
// view only.
class ScrollRenderTest : public ::testing::Test {
 protected:
  ScrollRenderTest() {
    EngineOptions options;
    options.mode = RunMode::offscreen;
    options.width = 450;
    options.height = 800;
    engine = std::make_unique<Engine>(options);
    std::string why;
    started = engine->start(&why);
    EXPECT_TRUE(started) << why;
  }

  SurfacePtr shot() {
    const fs::path path =
        fs::temp_directory_path() /
        ("castaway_scroll_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
    EXPECT_TRUE(engine->screenshot(path.string()));
    SurfacePtr loaded{IMG_Load(path.c_str())};
    fs::remove(path);
    if (!loaded) return loaded;
    return SurfacePtr{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
  }
  // Pixel at a canvas point (y up from the centre).
  static Uint32 at(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[(400 - y) * (s.pitch / 4) + x + 225] & 0xFFFFFFu;
  }

  testing::FreshGame fresh;
  std::unique_ptr<Engine> engine;
  bool started = false;
  static constexpr Uint32 kBackground = 0x181C24;
};

TEST_F(ScrollRenderTest, RowsAreClippedToTheView) {
  ASSERT_TRUE(started);
  List list(*engine);
  SurfacePtr s = shot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(at(*s, 0, 220), 0xFF0000u);    // row 1, inside
  EXPECT_EQ(at(*s, 0, -20), 0xFF0000u);    // row 5, inside
  EXPECT_EQ(at(*s, 0, -49), 0xFF0000u);    // its last line inside the view
  EXPECT_EQ(at(*s, 0, -52), kBackground);  // row 6 lies below the view: not drawn
  EXPECT_EQ(at(*s, 0, -300), kBackground);
  // Scrolled by half a row: row 1 is cut at the top edge, row 6 shows its top.
  scrollTo(list.view(), 30);
  s = shot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(at(*s, 0, 252), kBackground);
  EXPECT_EQ(at(*s, 0, 248), 0xFF0000u);
  EXPECT_EQ(at(*s, 0, -40), 0x0000FFu);  // row 6 (blue), moved up into the view
  EXPECT_EQ(at(*s, 0, -52), kBackground);
  // Nothing else on the canvas is clipped: a node after the list draws anywhere.
  Node& badge = engine->scene().create("badge");
  badge.setPosition({0, -300});
  badge.setSize({20, 20});
  badge.addImage().color = Color{0, 255, 0, 255};
  s = shot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(at(*s, 0, -300), 0x00FF00u);
}

}  // namespace
}  // namespace castaway::engine
