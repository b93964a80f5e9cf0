#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_renderer.h"
#include "platform/engine/sdl_handles.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

// Collects log lines for one test and restores the plain logger after.
class LogCapture {
 public:
  LogCapture() {
    log::setSink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { log::setSink(nullptr); }
  int count(std::string_view part) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

// An offscreen engine at the canvas's own size (one pixel per unit), with
// its own assets folder holding a PNG and an SVG picture (named after the
// process as well, so two test runs on one machine keep out of each other's).
class OffscreenTest : public ::testing::Test {
 protected:
  OffscreenTest()
      : assets(fs::temp_directory_path() /
               ("castaway_render_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::create_directories(assets / "pictures");
    fs::create_directories(assets / "layouts");
    SurfacePtr green{SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_FillRect(green.get(), nullptr, 0xFF00C000u);
    IMG_SavePNG(green.get(), (assets / "pictures" / "leaf.png").c_str());
    std::ofstream(assets / "pictures" / "sun.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
           "<rect width='30' height='30' fill='#0000ff'/></svg>";
    EngineOptions options;
    options.mode = RunMode::offscreen;
    options.width = 450;
    options.height = 800;
    options.assetsDir = assets.string();
    engine = std::make_unique<Engine>(options);
    std::string why;
    started = engine->start(&why);
    EXPECT_TRUE(started) << why;
  }
  ~OffscreenTest() override {
    engine.reset();
    fs::remove_all(assets);
  }

  Node& box(const std::string& name, Vec2 at, Vec2 size) {
    Node& node = engine->scene().create(name);
    node.setPosition(at);
    node.setSize(size);
    return node;
  }

  // The frame as a PNG, read back.
  SurfacePtr shot() {
    const std::string path = (assets / "shot.png").string();
    EXPECT_TRUE(engine->screenshot(path));
    SurfacePtr loaded{IMG_Load(path.c_str())};
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return loaded;
    return SurfacePtr{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
  }

  // Pixel at a canvas point (one pixel per unit, y up from the centre).
  static Uint32 at(const SDL_Surface& s, int x, int y) {
    const int px = x + 225;
    const int py = 400 - y;
    return static_cast<const Uint32*>(s.pixels)[py * (s.pitch / 4) + px] & 0x00FFFFFFu;
  }

  // Pixels of a canvas rectangle that are not the canvas background.
  static int marked(const SDL_Surface& s, Rect r, Uint32 background) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        n += at(s, x, y) != background ? 1 : 0;
      }
    }
    return n;
  }

  testing::FreshGame fresh;
  fs::path assets;
  std::unique_ptr<Engine> engine;
  bool started = false;
  static constexpr Uint32 kBackground = 0x181C24;  // the renderer's canvas colour
};

TEST_F(OffscreenTest, DrawsRectanglesPicturesAndText) {
  ASSERT_TRUE(started);
  box("red", {-150, 300}, {100, 100}).addImage().color = Color{255, 0, 0, 255};
  box("leaf", {0, 300}, {80, 40}).addImage().picture = "leaf";
  box("sun", {150, 300}, {60, 60}).addImage().picture = "sun.svg";
  Node& label = box("label", {0, 0}, {400, 100});
  TextWidget& text = label.addText();
  text.text = "Castaway <color=#ff0000>得到</color> カード";
  text.fontSize = 40;
  Node& bar = box("hpBar", {0, -200}, {200, 20});
  ValueBar& hp = bar.addBar();
  hp.max = 100;
  hp.value = 50;
  hp.fill = Color{0, 255, 0, 255};
  hp.back = Color{0, 0, 0, 255};

  const SurfacePtr s = shot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(at(*s, -150, 300), 0xFF0000u);
  EXPECT_EQ(at(*s, 0, 300), 0x00C000u);
  EXPECT_EQ(at(*s, 150, 300), 0x0000FFu);
  EXPECT_EQ(at(*s, -50, -200), 0x00FF00u);  // the filled half
  EXPECT_EQ(at(*s, 50, -200), 0x000000u);   // the empty half
  EXPECT_EQ(at(*s, 0, -100), kBackground);
  // The label drew glyphs, some of them red.
  EXPECT_GT(marked(*s, {-200, -50, 400, 100}, kBackground), 500);
  int red = 0;
  for (int y = -30; y < 30; ++y) {
    for (int x = -200; x < 200; ++x) {
      const Uint32 p = at(*s, x, y);
      red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 20);

  Vec2 size;
  EXPECT_TRUE(engine->nativeSize("leaf", size));
  EXPECT_EQ(size, (Vec2{40, 20}));
  Node& sun = *engine->scene().find("sun");
  EXPECT_TRUE(engine->setNativeSize(sun));
  EXPECT_EQ(sun.size(), (Vec2{30, 30}));
}

TEST_F(OffscreenTest, MissingPictureShowsAPlaceholderAndLogsOnce) {
  ASSERT_TRUE(started);
  LogCapture logs;
  box("comic", {0, 0}, {100, 100}).addImage().picture = "die9";
  SurfacePtr s = shot();
  ASSERT_NE(s, nullptr);
  int magenta = 0;
  for (int y = -40; y < 40; ++y) {
    for (int x = -40; x < 40; ++x) magenta += at(*s, x, y) == 0xFF00FFu ? 1 : 0;
  }
  EXPECT_GT(magenta, 1000);
  engine->scene().find("comic")->setPosition({1, 0});
  engine->frame();
  s = shot();
  EXPECT_EQ(logs.count("picture missing: \"die9\""), 1);
}

TEST_F(OffscreenTest, DrawsOnlyWhenSomethingChanged) {
  ASSERT_TRUE(started);
  Node& label = box("moneyTxt", {0, 0}, {200, 50});
  label.addText().text = "100";
  SceneRenderer& renderer = *engine->renderer();
  engine->frame();
  const std::uint64_t drawn = engine->framesDrawn();
  const std::uint64_t builds = renderer.texts().builds();
  EXPECT_EQ(builds, 1u);

  for (int i = 0; i < 5; ++i) engine->frame();
  EXPECT_EQ(engine->framesDrawn(), drawn);  // idle: no frames at all

  label.setText("100");  // the same text changes nothing
  engine->frame();
  EXPECT_EQ(engine->framesDrawn(), drawn);

  label.setPosition({0, 10});  // moved: drawn again, but not laid out again
  engine->frame();
  EXPECT_EQ(engine->framesDrawn(), drawn + 1);
  EXPECT_EQ(renderer.texts().builds(), builds);

  label.setText("90");
  engine->frame();
  EXPECT_EQ(engine->framesDrawn(), drawn + 2);
  EXPECT_EQ(renderer.texts().builds(), builds + 1);
}

// A node that hides the whole canvas under a plain colour stops what lies
// under it from being drawn; anything short of that does not.
TEST_F(OffscreenTest, WhatLiesUnderAFullCanvasCoverIsNotDrawn) {
  ASSERT_TRUE(started);
  struct Case {
    const char* name;
    float opacity;
    std::uint8_t alpha;
    Vec2 size;
    bool inScroll;
    bool covers;
  } cases[] = {
      {"an opaque colour over the canvas", 1.0f, 255, {450, 800}, false, true},
      {"larger than the canvas", 1.0f, 255, {600, 900}, false, true},
      {"fading in", 0.99f, 255, {450, 800}, false, false},
      {"a see-through colour", 1.0f, 254, {450, 800}, false, false},
      {"a unit short of the top", 1.0f, 255, {450, 798}, false, false},
      {"inside a scroll view", 1.0f, 255, {450, 800}, true, false},
  };
  SceneRenderer& renderer = *engine->renderer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& under = box("under", {0, 0}, {200, 100});
    under.addText().text = c.name;  // a text of its own: laid out only when drawn
    under.addImage().color = Color{0, 200, 0, 255};
    Node& parent = box("parent", {0, 0}, {450, 800});
    if (c.inScroll) parent.addScroll();
    Node& cover = engine->scene().create("cover", parent);
    cover.setSize(c.size);
    cover.setOpacity(c.opacity);
    cover.addImage().color = Color{255, 0, 0, c.alpha};
    Node& over = engine->scene().create("over", cover);
    over.setSize({100, 50});
    over.addImage().color = Color{0, 0, 255, 255};
    const std::uint64_t builds = renderer.texts().builds();
    const SurfacePtr s = shot();
    ASSERT_NE(s, nullptr);
    // The cover and what is over it; without a cover also the root, the
    // label's node and the parent.
    EXPECT_EQ(renderer.nodesDrawn(), c.covers ? 2u : 5u);
    EXPECT_EQ(renderer.texts().builds() == builds, c.covers) << "a covered label is not laid out";
    EXPECT_GE(at(*s, 0, 0) & 0xFFu, 250u) << "what is over the cover is drawn";
    if (c.covers) {
      EXPECT_EQ(at(*s, 90, 40), 0xFF0000u);
    }
    engine->scene().destroy(parent);
    engine->scene().destroy(under);
  }
}

// A cropped picture keeps its proportions and shows its middle: three bands
// 10, 20 and 10 wide in a square 20 wide show only the middle band.
TEST_F(OffscreenTest, ACroppedPictureShowsItsMiddleUnstretched) {
  ASSERT_TRUE(started);
  std::ofstream(assets / "pictures" / "bands.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
         "<rect width='10' height='20' fill='#ff0000'/>"
         "<rect x='10' width='20' height='20' fill='#00ff00'/>"
         "<rect x='30' width='10' height='20' fill='#0000ff'/></svg>";
  Node& squeezed = box("squeezed", {-100, 0}, {20, 20});
  squeezed.addImage().picture = "bands";
  Node& cropped = box("cropped", {100, 0}, {20, 20});
  cropped.addImage().picture = "bands";
  cropped.image()->crop = true;
  const SurfacePtr s = shot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(at(*s, -108, 0), 0xFF0000u);  // the whole picture, squeezed
  EXPECT_EQ(at(*s, 92, 0), 0x00FF00u);
  EXPECT_EQ(at(*s, 108, 0), 0x00FF00u);
  EXPECT_EQ(cropSource(40, 20, 20, 20).x, 10);
  EXPECT_EQ(cropSource(40, 20, 20, 20).w, 20);
  EXPECT_EQ(cropSource(40, 20, 80, 20).h, 10);  // a wide box cuts the top and bottom
  EXPECT_EQ(cropSource(40, 20, 80, 20).y, 5);
}

// Opaque pictures hide what lies under them: one over the whole screen is
// a cover; one that is not stops what it hides from being drawn, and a
// picture under it is drawn only down to its edge. A picture that is not
// wholly opaque hides nothing. What the screen shows is the same.
TEST_F(OffscreenTest, OpaquePicturesHideWhatLiesUnderThem) {
  ASSERT_TRUE(started);
  const auto art = [&](const char* name, int w, int h, const char* shapes) {
    std::ofstream(assets / "pictures" / name)
        << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "'>"
        << shapes << "</svg>";
  };
  art("sky.svg", 450, 800, "<rect width='450' height='800' fill='#203040'/>");
  art("hazy.svg", 450, 800, "<rect y='4' width='450' height='796' fill='#203040'/>");
  art("sea.svg", 450, 300, "<rect width='450' height='300' fill='#00ff80'/>");
  art("moon.svg", 60, 60, "<circle cx='30' cy='30' r='30' fill='#ffffff'/>");
  struct Case {
    const char* sky;
    bool opaque;
  } cases[] = {{"sky", true}, {"hazy", false}};
  SceneRenderer& renderer = *engine->renderer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sky);
    box("under", {0, 0}, {100, 100}).addImage().color = Color{255, 0, 0, 255};
    box("sky", {0, 0}, {450, 800}).addImage().picture = c.sky;
    box("moon", {100, 250}, {60, 60}).addImage().picture = "moon";
    box("fish", {0, -300}, {40, 20}).addImage().color = Color{255, 255, 0, 255};
    box("sea", {0, -250}, {450, 300}).addImage().picture = "sea";
    shot();  // the first frame loads the pictures, and learns which are opaque
    const SurfacePtr s = shot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(at(*s, 0, 300), 0x203040u);
    EXPECT_EQ(at(*s, 0, 0), 0x203040u) << "what lies under the sky is not seen";
    EXPECT_EQ(at(*s, 100, 250), 0xFFFFFFu);
    EXPECT_EQ(at(*s, 0, -300), 0x00FF80u) << "the fish swims under the sea";
    EXPECT_EQ(at(*s, 0, -101), 0x00FF80u);
    EXPECT_EQ(at(*s, 0, -99), 0x203040u);
    if (c.opaque) {
      // The sky, the sea and the moon, nothing twice but the moon's square.
      EXPECT_EQ(renderer.pixelsDrawn(), 450u * 800u + 60u * 60u);
      EXPECT_EQ(renderer.nodesDrawn(), 4u) << "drawing starts at the sky";
    } else {
      // The screen's colour and the box under the sky are drawn too; the
      // sea still hides the fish and the sky's lower part.
      EXPECT_EQ(renderer.pixelsDrawn(), 2u * 450u * 800u + 100u * 100u + 60u * 60u);
      EXPECT_EQ(renderer.nodesDrawn(), 6u);
    }
    for (const char* name : {"under", "sky", "moon", "fish", "sea"}) {
      engine->scene().destroy(*engine->scene().find(name));
    }
  }
}

// A picture laid out within a pixel of its own size is copied pixel for
// pixel, not squeezed; drawn scaled in the same frame, the same texture is
// still filtered smoothly there.
TEST_F(OffscreenTest, APictureAtItsOwnSizeIsCopiedPixelForPixel) {
  ASSERT_TRUE(started);
  SurfacePtr halves{SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_FillRect(halves.get(), nullptr, 0xFF00FF00u);
  SDL_Rect right{20, 0, 20, 20};
  SDL_FillRect(halves.get(), &right, 0xFFFF0000u);
  IMG_SavePNG(halves.get(), (assets / "pictures" / "halves.png").c_str());
  // Scaled four times first, then at its own size but for 0.4 of a unit.
  box("large", {0, 200}, {160, 80}).addImage().picture = "halves";
  box("own", {0.3f, 0}, {39.6f, 20}).addImage().picture = "halves";
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const SurfacePtr s = shot();
    ASSERT_NE(s, nullptr);
    int mixed = 0;
    for (int x = -30; x < 30; ++x) {
      const Uint32 p = at(*s, x, 0);
      if (p != 0x00FF00u && p != 0xFF0000u && p != kBackground) ++mixed;
    }
    EXPECT_EQ(mixed, 0) << "the copy at its own size is exact";
    int green = 0;
    for (int x = -30; x < 30; ++x) green += at(*s, x, 0) == 0x00FF00u ? 1 : 0;
    EXPECT_EQ(green, 20);
    int smooth = 0;
    for (int x = -10; x < 10; ++x) {
      const Uint32 p = at(*s, x, 200);
      if (p != 0x00FF00u && p != 0xFF0000u) ++smooth;
    }
    EXPECT_GT(smooth, 0) << "the scaled copy is filtered";
  }
}

// Vector pictures are drawn at the output's density; after a resize, the
// release at rest lets those of the old density go, to be drawn again.
TEST_F(OffscreenTest, VectorPicturesOfAnotherDensityGoAtRest) {
  ASSERT_TRUE(started);
  PictureCache& pictures = engine->renderer()->pictures();
  pictures.beginFrame();
  EXPECT_EQ(pictures.get("sun.svg", 2.0f).pixelWidth, 60);
  EXPECT_EQ(pictures.get("leaf", 2.0f).pixelWidth, 40);
  EXPECT_EQ(pictures.releaseUnused(2.0f), 0u);
  EXPECT_EQ(pictures.releaseUnused(1.0f), 1u) << "the SVG goes, the PNG stays";
  EXPECT_EQ(pictures.peek("sun.svg").texture, nullptr);
  EXPECT_NE(pictures.peek("leaf").texture, nullptr);
}

// A dialog's frame: a border of 4, a mark in a corner, a divider.
Uint32 framePixel(int x, int y) {
  if (x < 4 || y < 4 || x >= 196 || y >= 296) return 0xFFA8DADCu;
  if (x < 12 && y < 12) return 0xFFE9C46Au;
  if (y == 40) return 0xFF1D3557u;
  return 0xFF122033u;
}

// A frame made of long runs of equal columns and rows is held as little
// more than its edges, and shows the same pixels: at its own size exactly,
// scaled without a gap between its pieces.
TEST_F(OffscreenTest, AFrameHeldAsItsEdgesLooksTheSame) {
  ASSERT_TRUE(started);
  SurfacePtr art{SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888)};
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 200; ++x) {
      static_cast<Uint32*>(art->pixels)[y * (art->pitch / 4) + x] = framePixel(x, y);
    }
  }
  IMG_SavePNG(art.get(), (assets / "pictures" / "frame.png").c_str());
  box("own", {-100, 0}, {200, 300}).addImage().picture = "frame";
  const SurfacePtr s = shot();
  ASSERT_NE(s, nullptr);
  int wrong = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 200; ++x)
      wrong += at(*s, x - 200, 150 - y) != (framePixel(x, y) & 0xFFFFFFu);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_LT(engine->heldResources().pictureBytes, 200u * 300u * 4u / 5u);

  engine->scene().find("own")->setActive(false);
  box("large", {100, 0}, {240, 360}).addImage().picture = "frame";
  const SurfacePtr scaled = shot();
  ASSERT_NE(scaled, nullptr);
  int gaps = 0;
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 240; ++x) gaps += at(*scaled, x - 20, 180 - y) == kBackground;
  }
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(at(*scaled, 100, 0), 0x122033u);
  EXPECT_EQ(at(*scaled, -15, 175), 0xE9C46Au);  // the corner's mark
  EXPECT_EQ(at(*scaled, 215, -175), 0xA8DADCu);
}

// A picture larger than the screen keeps only what the screen showed of it
// once things rest, and shows the same; moved, it is drawn whole again, and
// at the next rest keeps the part now seen.
TEST_F(OffscreenTest, ALargePictureKeepsWhatTheScreenShowsAtRest) {
  ASSERT_TRUE(started);
  const auto code = [](int x, int y) {
    return static_cast<Uint32>((x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) | (y >> 8) << 2);
  };
  SurfacePtr art{SDL_CreateRGBSurfaceWithFormat(0, 600, 1000, 32, SDL_PIXELFORMAT_ARGB8888)};
  for (int y = 0; y < 1000; ++y) {
    for (int x = 0; x < 600; ++x) {
      static_cast<Uint32*>(art->pixels)[y * (art->pitch / 4) + x] = 0xFF000000u | code(x, y);
    }
  }
  IMG_SavePNG(art.get(), (assets / "pictures" / "backdrop.png").c_str());
  Node& bg = box("bg", {0, 0}, {600, 1000});
  bg.addImage().picture = "backdrop";
  // The screen's pixel (x, y) shows the picture's (x + left, y + top).
  const auto shows = [&](int left, int top) {
    const SurfacePtr s = shot();
    int wrong = 0;
    for (int y = 0; y < 800; ++y) {
      for (int x = 0; x < 450; ++x) {
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFFu;
        const bool inside = y + top >= 0 && y + top < 1000;
        wrong += p != (inside ? code(x + left, y + top) : kBackground);
      }
    }
    return wrong;
  };
  EXPECT_EQ(shows(75, 100), 0);
  EXPECT_GT(engine->renderer()->releaseUnused(), 0u);
  EXPECT_EQ(engine->heldResources().pictureBytes, 450u * 800u * 4u);
  EXPECT_EQ(shows(75, 100), 0) << "cut, it shows the same";
  bg.setPosition({0, -200});  // slid down: its top comes into sight
  EXPECT_EQ(shows(75, -100), 0);
  EXPECT_EQ(engine->heldResources().pictureBytes, 600u * 1000u * 4u);
  engine->renderer()->releaseUnused();
  EXPECT_EQ(engine->heldResources().pictureBytes, 450u * 700u * 4u);
  EXPECT_EQ(shows(75, -100), 0);
}

// A picture too large to draw again within a frame (here 1500 x 1000 px,
// more than a 540 x 960 window's title backdrop) stays whole at rest, so
// the first frame of a slide has nothing to draw again.
TEST_F(OffscreenTest, APictureTooLargeToDrawAgainQuicklyStaysWholeAtRest) {
  ASSERT_TRUE(started);
  SurfacePtr art{SDL_CreateRGBSurfaceWithFormat(0, 1500, 1000, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_FillRect(art.get(), nullptr, 0xFF204060u);
  static_cast<Uint32*>(art->pixels)[0] = 0xFF000000u;  // no runs to keep as tiles
  for (int y = 0; y < 1000; ++y) {
    for (int x = 0; x < 1500; x += 7) {
      static_cast<Uint32*>(art->pixels)[y * (art->pitch / 4) + x] = 0xFF000000u | (x * 31 + y);
    }
  }
  IMG_SavePNG(art.get(), (assets / "pictures" / "wide_backdrop.png").c_str());
  Node& bg = box("wide", {0, 0}, {1500, 1000});
  bg.addImage().picture = "wide_backdrop";
  shot();
  engine->renderer()->releaseUnused();
  EXPECT_EQ(engine->heldResources().pictureBytes, 1500u * 1000u * 4u);
}

// Letting go of what closed screens held at rest changes nothing on the
// output: the frame drawn last stays as it was, pixel for pixel.
TEST_F(OffscreenTest, LettingGoAtRestLeavesTheFrameAsItWas) {
  ASSERT_TRUE(started);
  SurfacePtr output{SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr software{SDL_CreateSoftwareRenderer(output.get())};
  ASSERT_NE(software, nullptr) << SDL_GetError();
  SceneRenderer drawing(software.get(), "", (assets / "pictures").string());
  Scene scene;
  Node& wall = scene.create("wall");
  wall.setSize({450, 800});
  wall.addImage().color = Color{200, 30, 30, 255};
  Node& leaf = scene.create("leaf");
  leaf.setSize({40, 20});
  leaf.addImage().picture = "leaf";
  drawing.draw(scene);
  leaf.setActive(false);  // its screen closed
  drawing.draw(scene);
  const std::vector<Uint32> drawn(static_cast<const Uint32*>(output->pixels),
                                  static_cast<const Uint32*>(output->pixels) + 450 * 800);
  EXPECT_GT(drawing.releaseUnused(), 0u);
  const auto* now = static_cast<const Uint32*>(output->pixels);
  int changed = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) changed += now[i] != drawn[i];
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(now[0] & 0xFFFFFFu, 0xC81E1Eu);
}

TEST_F(OffscreenTest, ClipsToTheScreen) {
  ASSERT_TRUE(started);
  // A panel slid off to y 805 is not seen at all.
  Node& panel = box("titlePanel", {0, 805}, {450, 800});
  panel.addImage().color = Color{255, 255, 255, 255};
  const SurfacePtr s = shot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(at(*s, 0, 399), kBackground);
  panel.setPosition({0, 0});
  const SurfacePtr shown = shot();
  EXPECT_EQ(at(*shown, 0, 399), 0xFFFFFFu);
}

}  // namespace
}  // namespace castaway::engine
