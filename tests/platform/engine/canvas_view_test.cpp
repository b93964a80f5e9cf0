// The canvas's shape in windows of every shape: the frame the layouts fill,
// the screen that backgrounds cover, and the mapping between the canvas and
// the window's pixels.
#include "platform/engine/canvas_view.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace castaway::engine {
namespace {

struct ShapeCase {
  std::string name;
  float width;
  float height;
  SafeInsets insets;
  Vec2 frame;   // expected
  Rect screen;  // expected
};

const ShapeCase kShapes[] = {
    {"Desktop540x960", 540, 960, {}, {450, 800}, {-225, -400, 450, 800}},
    {"Phone360x640", 360, 640, {}, {450, 800}, {-225, -400, 450, 800}},
    // Taller than 9:16: the frame grows in height, 450 wide.
    {"Phone390x844", 390, 844, {}, {450, 973.85f}, {-225, -486.92f, 450, 973.85f}},
    {"Exactly9by21", 300, 700, {}, {450, 1050}, {-225, -525, 450, 1050}},
    // Taller still: the frame stops at 9:21, the screen goes on above and below.
    {"TallerThan9by21", 300, 800, {}, {450, 1050}, {-225, -600, 450, 1200}},
    // Wider than 9:16: the frame grows in width, 800 high.
    {"Tablet3by4", 600, 800, {}, {600, 800}, {-300, -400, 600, 800}},
    // Landscape: a 3:4 frame in the middle, the screen reaching both sides.
    {"Landscape1280x720", 1280, 720, {}, {600, 800}, {-711.11f, -400, 1422.22f, 800}},
    // A notch and a home indicator: the frame fits between them, the screen
    // reaches under both.
    {"NotchedPhone", 390, 844, {47, 0, 34, 0}, {450, 880.38f}, {-225, -479.42f, 450, 973.85f}},
    // Insets that would leave less than half the window are ignored.
    {"NonsenseInsets", 390, 844, {0, 300, 0, 0}, {450, 973.85f}, {-225, -486.92f, 450, 973.85f}},
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class CanvasShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CanvasShapes, FrameAndScreenFollowTheWindow) {
  const ShapeCase& c = GetParam();
  const CanvasShape shape = shapeCanvas(c.width, c.height, c.insets);
  EXPECT_NEAR(shape.frame.x, c.frame.x, 0.02f);
  EXPECT_NEAR(shape.frame.y, c.frame.y, 0.02f);
  EXPECT_NEAR(shape.screen.x, c.screen.x, 0.02f);
  EXPECT_NEAR(shape.screen.y, c.screen.y, 0.02f);
  EXPECT_NEAR(shape.screen.w, c.screen.w, 0.02f);
  EXPECT_NEAR(shape.screen.h, c.screen.h, 0.02f);
}

// Whatever the shape: the screen is the window's own proportion, the frame
// lies on it and inside the safe area, touching it on two opposite sides,
// and pixels map to canvas points and back.
TEST_P(CanvasShapes, FrameFitsTheSafeAreaAndPixelsMapBothWays) {
  const ShapeCase& c = GetParam();
  const CanvasShape shape = shapeCanvas(c.width, c.height, c.insets);
  EXPECT_NEAR(shape.screen.w / shape.screen.h, c.width / c.height, 1e-3f);
  const CanvasView view =
      viewCanvas(shape.screen, static_cast<int>(c.width), static_cast<int>(c.height));
  const Rect frame{-shape.frame.x * 0.5f, -shape.frame.y * 0.5f, shape.frame.x, shape.frame.y};
  const Rect px = view.toPixels(frame);
  const bool sane = c.name != "NonsenseInsets";
  const SafeInsets in = sane ? c.insets : SafeInsets{};
  constexpr float kSlack = 0.05f;
  EXPECT_GE(px.x, in.left - kSlack);
  EXPECT_GE(px.y, in.top - kSlack);
  EXPECT_LE(px.x + px.w, c.width - in.right + kSlack);
  EXPECT_LE(px.y + px.h, c.height - in.bottom + kSlack);
  const bool fillsWidth = std::abs(px.w - (c.width - in.left - in.right)) < 0.1f;
  const bool fillsHeight = std::abs(px.h - (c.height - in.top - in.bottom)) < 0.1f;
  EXPECT_TRUE(fillsWidth || fillsHeight) << px.x << "," << px.y << "," << px.w << "," << px.h;
  // The whole output is the screen.
  const Rect all = view.toPixels(shape.screen);
  EXPECT_NEAR(all.x, 0.0f, 0.05f);
  EXPECT_NEAR(all.y, 0.0f, 0.05f);
  EXPECT_NEAR(all.w, c.width, 0.05f);
  EXPECT_NEAR(all.h, c.height, 0.05f);
  // The frame's top-left corner and back.
  Vec2 back;
  EXPECT_TRUE(view.toCanvas(px.x + 0.01f, px.y + 0.01f, back));
  EXPECT_NEAR(back.x, frame.x, 0.02f);
  EXPECT_NEAR(back.y, frame.y + frame.h, 0.02f);
  EXPECT_FALSE(view.toCanvas(-1.0f, c.height * 0.5f, back));
  EXPECT_FALSE(view.toCanvas(c.width * 0.5f, c.height + 1.0f, back));
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });

TEST(CanvasView, CentresAScreenOnAnOutputOfAnotherShape) {
  // A 9:16 screen on a square output: 800 units fill 800 pixels, the sides bare.
  const CanvasView view = viewCanvas(Rect{-225, -400, 450, 800}, 800, 800);
  EXPECT_FLOAT_EQ(view.scale, 1.0f);
  EXPECT_EQ(view.toPixels(Rect{-225, -400, 450, 800}), (Rect{175, 0, 450, 800}));
}

}  // namespace
}  // namespace castaway::engine
