#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/paths.h"
#include "platform/engine/sdl_handles.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

fs::path iconDir() {
  return fs::path(paths::assetsDir()) / "icon";
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The icon drawn as castaway-icongen draws it: SDL_image's SVG rasteriser at
// size x size, converted to RGBA bytes so alpha is read the same way on every
// machine.
SurfacePtr render(const fs::path& svg, int size) {
  SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
  if (rw == nullptr) return nullptr;
  SurfacePtr drawn{IMG_LoadSizedSVG_RW(rw, size, size)};
  SDL_RWclose(rw);
  if (!drawn) return nullptr;
  return SurfacePtr{SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0)};
}

Uint8 alphaAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
  return row[x * 4 + 3];
}

double opaqueShare(const SDL_Surface& surface) {
  int opaque = 0;
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) opaque += alphaAt(surface, x, y) == 255;
  }
  return static_cast<double>(opaque) / (surface.w * surface.h);
}

struct IconCase {
  const char* file;
  bool fullBleed;  // a maskable icon covers every pixel; the plain one has rounded corners
};

class AppIcon : public ::testing::TestWithParam<IconCase> {};

// At the smallest and the largest size a launcher asks for, the icon fills
// its square: nothing that nanosvg ignores left it empty or half drawn, and
// the corners are cut (plain) or covered (maskable) as the shape requires.
TEST_P(AppIcon, FillsItsSquareAtEverySize) {
  const IconCase& icon = GetParam();
  for (const int size : {16, 48, 512}) {
    SCOPED_TRACE(::testing::Message() << icon.file << " at " << size << " px");
    const SurfacePtr surface = render(iconDir() / icon.file, size);
    ASSERT_NE(surface, nullptr) << IMG_GetError();
    ASSERT_EQ(surface->w, size);
    ASSERT_EQ(surface->h, size);
    const int last = size - 1;
    if (icon.fullBleed) {
      EXPECT_EQ(opaqueShare(*surface), 1.0);
    } else {
      // At 16 px the rounded edge is a ring of half-covered pixels.
      EXPECT_GT(opaqueShare(*surface), 0.7);
      EXPECT_EQ(alphaAt(*surface, 0, 0), 0);
      EXPECT_EQ(alphaAt(*surface, last, last), 0);
      EXPECT_EQ(alphaAt(*surface, size / 2, size / 2), 255);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, AppIcon,
                         ::testing::Values(IconCase{"castaway.svg", false},
                                           IconCase{"castaway-maskable.svg", true}),
                         [](const auto& info) {
                           return std::string(info.param.fullBleed ? "Maskable" : "Plain");
                         });

// The maskable icon shows the same art as the plain one: its art group is a
// copy of the plain icon's, so an edit to one that misses the other fails here.
TEST(AppIconArt, MaskableCarriesThePlainIconsArtUnchanged) {
  // The text from <g id="art"> to its own closing tag, each line without its
  // indentation (which differs with the nesting; the drawing does not).
  const auto artGroup = [](const std::string& svg) {
    const auto start = svg.find("<g id=\"art\">");
    if (start == std::string::npos) return std::string();
    int depth = 0;
    std::size_t at = start;
    do {
      const auto open = svg.find("<g ", at);
      const auto close = svg.find("</g>", at);
      if (close == std::string::npos) return std::string();
      if (open < close) {
        ++depth;
        at = open + 1;
      } else {
        --depth;
        at = close + 4;
      }
    } while (depth > 0);
    std::string group;
    std::istringstream lines(svg.substr(start, at - start));
    for (std::string line; std::getline(lines, line);) {
      group += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
    }
    return group;
  };
  const std::string plain = artGroup(readText(iconDir() / "castaway.svg"));
  const std::string maskable = artGroup(readText(iconDir() / "castaway-maskable.svg"));
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain, maskable);
}

}  // namespace
}  // namespace castaway::engine
