#include "platform/engine/picture_raster.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "platform/engine/sdl_handles.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

Uint32 alphaAt(const SDL_Surface& s, int x, int y) {
  const Uint32 pixel = static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
  return (pixel & s.format->Amask) >> s.format->Ashift;
}

// Pixels of the surface whose alpha is not full.
int seeThrough(const SDL_Surface& s) {
  int n = 0;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) n += alphaAt(s, x, y) != 255 ? 1 : 0;
  }
  return n;
}

class VectorArt : public ::testing::Test {
 protected:
  VectorArt()
      : dir(fs::temp_directory_path() /
            ("castaway_raster_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::create_directories(dir);
  }
  ~VectorArt() override { fs::remove_all(dir); }
  std::string svg(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir;
};

// Art that fills itself to the border keeps every border pixel opaque at
// any density, though its two sides round differently.
TEST_F(VectorArt, ArtFilledToItsBorderCoversItsBorderPixelsAtAnySize) {
  const std::string band = svg("band.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='485'>"
                               "<rect width='600' height='485' fill='#2A9D8F'/></svg>");
  struct Case {
    int width;
    int height;
  } cases[] = {{520, 420}, {450, 364}, {540, 437}, {720, 582}, {1250, 1010}, {600, 485}, {7, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const SurfacePtr drawn = drawVector(band, c.width, c.height);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->w, c.width);
    EXPECT_EQ(drawn->h, c.height);
    EXPECT_EQ(seeThrough(*drawn), 0);
  }
  EXPECT_EQ(drawVector((dir / "none.svg").string(), 10, 10), nullptr);
}

// Wide or tall art with an outline keeps its outline on every side at
// any density: what is cut off to cover the border pixels is never more
// than a pixel of the art (360 x 72 at 0.8 is 288 x 58, where scaling by
// the taller side's ratio would draw 290 wide and lose the right edge).
TEST_F(VectorArt, OutlinedArtKeepsEveryEdgeAtAnyDensity) {
  const std::string plank = svg("plank.svg",
                                "<svg xmlns='http://www.w3.org/2000/svg' width='360' height='72'>"
                                "<rect width='360' height='72' fill='#102030'/>"
                                "<rect x='4' y='4' width='352' height='64' fill='#F0E0A0'/></svg>");
  const std::string post = svg("post.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='72' height='360'>"
                               "<rect width='72' height='360' fill='#102030'/>"
                               "<rect x='4' y='4' width='64' height='352' fill='#F0E0A0'/></svg>");
  const auto red = [](const SDL_Surface& s, int x, int y) {
    const Uint32 pixel = static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, s.format, &r, &g, &b);
    return static_cast<int>(r);
  };
  for (const float density : {0.8f, 0.8667f, 0.9f, 1.2f, 1.35f, 2.4f}) {
    for (const auto& [path, w, h] : {std::tuple{plank, 360, 72}, std::tuple{post, 72, 360}}) {
      const int width = static_cast<int>(std::lround(static_cast<float>(w) * density));
      const int height = static_cast<int>(std::lround(static_cast<float>(h) * density));
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      const SurfacePtr drawn = drawVector(path, width, height);
      ASSERT_NE(drawn, nullptr);
      ASSERT_EQ(drawn->w, width);
      ASSERT_EQ(drawn->h, height);
      // The outline (red 0x10) on all four sides, the face (0xF0) inside.
      EXPECT_LT(red(*drawn, 0, height / 2), 0x30);
      EXPECT_LT(red(*drawn, width / 2, 0), 0x30);
      EXPECT_LT(red(*drawn, width - 2, height / 2), 0x30) << "the right edge";
      EXPECT_LT(red(*drawn, width / 2, height - 2), 0x30) << "the bottom edge";
      EXPECT_GT(red(*drawn, width / 2, height / 2), 0xE0);
    }
  }
}

// Which pictures count as opaque: exactly opaque ones, and vector art whose
// only see-through pixels are the seams where its shapes meet.
TEST(OpaquePictures, OnlyArtWithoutTransparencyOrWithMereSeamsIsOpaque) {
  struct Case {
    const char* name;
    Uint32 format;
    bool vector;
    Uint8 alpha;  // of every pixel
    int row;      // a row of another alpha, or -1
    Uint8 rowAlpha;
    bool opaque;
  } cases[] = {
      {"opaque pixels", SDL_PIXELFORMAT_ARGB8888, false, 255, -1, 0, true},
      {"a format without alpha", SDL_PIXELFORMAT_RGB888, false, 255, -1, 0, true},
      {"a photograph with one faint row", SDL_PIXELFORMAT_ARGB8888, false, 255, 5, 254, false},
      {"vector art with a seam", SDL_PIXELFORMAT_ARGB8888, true, 255, 5, 214, true},
      {"vector art with a seam, other byte order", SDL_PIXELFORMAT_ABGR8888, true, 255, 5, 190,
       true},
      {"vector art with a see-through line", SDL_PIXELFORMAT_ARGB8888, true, 255, 5, 120, false},
      {"vector art with a hole", SDL_PIXELFORMAT_ARGB8888, true, 255, 5, 0, false},
      {"vector art that is faintly see-through", SDL_PIXELFORMAT_ARGB8888, true, 230, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 400 x 100: a row is one pixel in a hundred, as much as a seam takes.
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, 400, 100, 32, c.format)};
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 20, 60, 90, c.alpha));
    if (c.row >= 0) {
      SDL_Rect line{0, c.row, 400, 1};
      SDL_FillRect(s.get(), &line, SDL_MapRGBA(s->format, 20, 60, 90, c.rowAlpha));
    }
    EXPECT_EQ(makeOpaque(s.get(), c.vector), c.opaque);
    if (c.opaque && s->format->Amask != 0) {
      EXPECT_EQ(seeThrough(*s), 0) << "a seam is made whole";
    }
    if (!c.opaque && c.row >= 0) {
      EXPECT_EQ(alphaAt(*s, 7, c.row), c.rowAlpha) << "left as drawn";
    }
  }
  EXPECT_FALSE(makeOpaque(nullptr, true));
}

// Two shapes that meet inside a pixel row: the rasteriser leaves a seam,
// which still counts as opaque art.
TEST_F(VectorArt, ShapesMeetingWithinAPixelAreOpaqueArt) {
  const std::string art = svg("sky.svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='1050'>"
                              "<rect width='600' height='545' fill='#1D3557'/>"
                              "<rect y='545' width='600' height='505' fill='#2A9D8F'/></svg>");
  const SurfacePtr drawn = drawVector(art, 520, 910);
  ASSERT_NE(drawn, nullptr);
  EXPECT_GT(seeThrough(*drawn), 0) << "no seam to mend at this size: pick another";
  EXPECT_TRUE(makeOpaque(drawn.get(), true));
  EXPECT_EQ(seeThrough(*drawn), 0);
}

}  // namespace
}  // namespace castaway::engine
