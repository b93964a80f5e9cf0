#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/paths.h"
#include "platform/engine/picture_cache.h"
#include "platform/engine/sdl_handles.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

// The shipped SVG pictures, by name without the extension, sorted.
std::vector<std::string> shippedPictures(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every shipped picture through the engine's own loader, on a software
// renderer drawing into a surface that the test can read back.
class ShippedPictures : public ::testing::Test {
 protected:
  ShippedPictures()
      : dir(fs::path(paths::assetsDir()) / "pictures"),
        target(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr),
        names(shippedPictures(dir)) {}

  // Pixels that are not fully transparent after drawing `texture` over the
  // whole cleared surface.
  int drawnPixels(SDL_Texture* texture) {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture, nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
    int n = 0;
    const auto* pixels = static_cast<const Uint32*>(target->pixels);
    for (int y = 0; y < target->h; ++y) {
      for (int x = 0; x < target->w; ++x) n += (pixels[y * (target->pitch / 4) + x] >> 24) != 0;
    }
    return n;
  }

  fs::path dir;
  SurfacePtr target;
  RendererPtr renderer;
  std::vector<std::string> names;
};

TEST_F(ShippedPictures, EveryPictureLoadsAndDrawsSomething) {
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  ASSERT_GT(names.size(), 40u) << "pictures folder: " << dir;
  // Density 2.4 is a 1080-wide phone: the SVG is drawn again at that size.
  for (const float density : {1.0f, 2.4f}) {
    PictureCache cache(renderer.get(), dir.string());
    for (const std::string& name : names) {
      const PictureCache::Picture picture = cache.get(name, density);
      EXPECT_FALSE(picture.placeholder) << name << ".svg fell back to the checkerboard";
      if (picture.placeholder) continue;
      EXPECT_GT(picture.width, 0) << name;
      EXPECT_GT(picture.height, 0) << name;
      EXPECT_LE(picture.width, 450) << name << " is wider than the canvas";
      EXPECT_LE(picture.height, 800) << name << " is taller than the canvas";
      // A picture that the rasteriser could not follow comes out empty.
      EXPECT_GT(drawnPixels(picture.texture), 256 * 256 / 50) << name << ".svg draws (almost) nothing";
    }
  }
}

// What the engine's rasteriser ignores without a word, so a picture using it
// would look different in the game than in an editor.
TEST_F(ShippedPictures, UseOnlyWhatTheRasteriserDraws) {
  struct Unsupported {
    std::string_view mark;
    std::string_view why;
  };
  static constexpr Unsupported kUnsupported[] = {
      {"<text", "text is a text node, so it can be translated"},
      {"<filter", "filters are not drawn"},
      {"<mask", "masks are not drawn"},
      {"<clipPath", "clip paths are not drawn"},
      {"<pattern", "patterns are not drawn"},
      {"<use", "<use> is not followed"},
      {"<image", "embedded images are not drawn"},
      {"<style", "CSS is not read"},
      {"class=", "CSS is not read"},
  };
  for (const std::string& name : names) {
    const std::string text = readText(dir / (name + ".svg"));
    for (const Unsupported& u : kUnsupported) {
      EXPECT_EQ(text.find(u.mark), std::string::npos) << name << ".svg uses " << u.mark << ": " << u.why;
    }
    // Radial gradients in bounding-box fractions come out empty.
    for (std::size_t at = text.find("<radialGradient"); at != std::string::npos;
         at = text.find("<radialGradient", at + 1)) {
      const std::string tag = text.substr(at, text.find('>', at) - at);
      EXPECT_NE(tag.find("gradientUnits=\"userSpaceOnUse\""), std::string::npos)
          << name << ".svg: a radial gradient must be in user space: " << tag;
    }
    EXPECT_LT(text.size(), 16u * 1024u) << name << ".svg is larger than a picture needs to be";
  }
}

}  // namespace
}  // namespace castaway::engine
