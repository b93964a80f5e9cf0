// Real pixels and real input events at phone, tablet and desktop shapes:
// a button drawn where its layout pins it is pressed by a finger or a mouse
// at the pixels where it shows, and stays clear of the safe-area insets.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/sdl_handles.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

struct WindowCase {
  std::string name;
  int width;
  int height;
  SafeInsets insets;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.name;
}

const WindowCase kWindows[] = {
    {"Phone390x844", 390, 844, {}},
    {"Phone360x640", 360, 640, {}},
    {"Landscape1280x720", 1280, 720, {}},
    {"Tablet768x1024", 768, 1024, {}},
    {"Tall300x800", 300, 800, {}},
    {"Notched390x844", 390, 844, {47, 0, 34, 0}},
    {"SideNotch844x390", 844, 390, {0, 47, 21, 47}},
};

// The pixel box of every pixel of one colour in a PNG, or nothing.
std::optional<SDL_Rect> boxOf(const std::string& png, Uint8 r, Uint8 g, Uint8 b) {
  SurfacePtr loaded{IMG_Load(png.c_str())};
  if (!loaded) return std::nullopt;
  SurfacePtr shot{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
  if (!shot) return std::nullopt;
  const auto* pixels = static_cast<const Uint32*>(shot->pixels);
  const Uint32 wanted = 0xFF000000u | (Uint32{r} << 16) | (Uint32{g} << 8) | b;
  int x0 = shot->w, y0 = shot->h, x1 = -1, y1 = -1;
  for (int y = 0; y < shot->h; ++y) {
    for (int x = 0; x < shot->w; ++x) {
      if (pixels[y * (shot->pitch / 4) + x] != wanted) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

class PhoneShapes : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string_view(driver) != "dummy") {
      GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    }
  }

  // A red button pinned to the frame's top right corner and a blue one to
  // its bottom left, over a backdrop that covers the screen.
  void build(Engine& engine) {
    Scene& scene = engine.scene();
    Node& backdrop = scene.create("backdrop");
    backdrop.setStretch(Stretch::screen);
    backdrop.addImage().color = Color{0, 128, 0, 255};
    const auto corner = [&](const char* name, Vec2 anchor, Color color, int& presses) {
      Node& node = scene.create(name);
      node.setAnchor(anchor);
      node.setPivot(anchor);
      node.setSize({60, 60});
      node.addImage().color = color;
      node.addButton().clicks.add([&presses] { ++presses; });
    };
    corner("topRight", {1, 1}, Color{255, 0, 0, 255}, topRightPresses);
    corner("bottomLeft", {0, 0}, Color{0, 0, 255, 255}, bottomLeftPresses);
  }

  void push(Uint32 type, float x, float y, bool finger) {
    SDL_Event e{};
    e.type = type;
    if (finger) {
      e.tfinger.x = x;
      e.tfinger.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(x);
      e.button.y = static_cast<Sint32>(y);
      e.button.which = 0;
    }
    SDL_PushEvent(&e);
  }

  testing::FreshGame fresh;
  int topRightPresses = 0;
  int bottomLeftPresses = 0;
};

TEST_P(PhoneShapes, ButtonsArePressedWhereTheyAreDrawn) {
  const WindowCase& c = GetParam();
  EngineOptions options;
  options.mode = RunMode::offscreen;
  options.width = c.width;
  options.height = c.height;
  Engine engine(options);
  std::string why;
  ASSERT_TRUE(engine.start(&why)) << why;
  const SafeInsets& in = c.insets;
  engine.setSafeAreaInsets(in.top, in.right, in.bottom, in.left);
  build(engine);
  const std::string png =
      (std::filesystem::temp_directory_path() / ("castaway_shape_" + c.name + ".png")).string();
  ASSERT_TRUE(engine.screenshot(png));
  const std::optional<SDL_Rect> red = boxOf(png, 255, 0, 0);
  const std::optional<SDL_Rect> blue = boxOf(png, 0, 0, 255);
  const std::optional<SDL_Rect> green = boxOf(png, 0, 128, 0);
  std::filesystem::remove(png);
  ASSERT_TRUE(red && blue && green) << "a button or the backdrop was not drawn";

  // The backdrop reaches every edge; the buttons keep inside the safe area,
  // each against two of its sides.
  EXPECT_EQ(green->x, 0);
  EXPECT_EQ(green->y, 0);
  EXPECT_EQ(green->w, c.width);
  EXPECT_EQ(green->h, c.height);
  EXPECT_GE(red->y, static_cast<int>(in.top) - 1);
  EXPECT_LE(red->x + red->w, c.width - static_cast<int>(in.right) + 1);
  EXPECT_LE(blue->y + blue->h, c.height - static_cast<int>(in.bottom) + 1);
  EXPECT_GE(blue->x, static_cast<int>(in.left) - 1);
  const auto near = [](float a, float b) { return std::abs(a - b) <= 1.5f; };
  const bool fillsWidth = near(static_cast<float>(red->x + red->w), c.width - in.right) &&
                          near(static_cast<float>(blue->x), in.left);
  const bool fillsHeight = near(static_cast<float>(red->y), in.top) &&
                           near(static_cast<float>(blue->y + blue->h), c.height - in.bottom);
  EXPECT_TRUE(fillsWidth || fillsHeight) << "the frame fills neither the width nor the height";
  // The frame in the window is where the corner buttons show (give or take
  // the blended pixels of their edges).
  Rect frame;
  ASSERT_TRUE(engine.canvasInWindow(frame));
  EXPECT_NEAR(frame.x + frame.w, static_cast<float>(red->x + red->w), 2.5f);
  EXPECT_NEAR(frame.y, static_cast<float>(red->y), 2.5f);
  EXPECT_NEAR(frame.x, static_cast<float>(blue->x), 2.5f);
  EXPECT_NEAR(frame.y + frame.h, static_cast<float>(blue->y + blue->h), 2.5f);

  // A finger at the red button's middle (touches come as fractions of the
  // window), then the mouse at the blue one's.
  const float rx = (red->x + red->w * 0.5f) / static_cast<float>(c.width);
  const float ry = (red->y + red->h * 0.5f) / static_cast<float>(c.height);
  push(SDL_FINGERDOWN, rx, ry, true);
  push(SDL_FINGERUP, rx, ry, true);
  engine.frame();
  EXPECT_EQ(topRightPresses, 1);
  EXPECT_EQ(bottomLeftPresses, 0);
  const float bx = blue->x + blue->w * 0.5f;
  const float by = blue->y + blue->h * 0.5f;
  push(SDL_MOUSEBUTTONDOWN, bx, by, false);
  push(SDL_MOUSEBUTTONUP, bx, by, false);
  engine.frame();
  EXPECT_EQ(bottomLeftPresses, 1);
  // Just outside the red button, on the backdrop: nothing.
  push(SDL_MOUSEBUTTONDOWN, static_cast<float>(red->x - 4), by, false);
  push(SDL_MOUSEBUTTONUP, static_cast<float>(red->x - 4), by, false);
  engine.frame();
  EXPECT_EQ(topRightPresses, 1);
  EXPECT_EQ(bottomLeftPresses, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, PhoneShapes, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace castaway::engine
