#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_properties.h"
#include "platform/engine/picture_cache.h"
#include "platform/engine/sdl_handles.h"
#include "platform/time/animation_json.h"
#include "support/fresh_game.h"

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
  // Density 2.4 is a 1080-wide phone of any height (up to 9:21), 2.56 a
  // 1536 x 2048 tablet (3:4): the SVG is drawn again at that size.
  for (const float density : {1.0f, 2.4f, 2.56f}) {
    PictureCache cache(renderer.get(), dir.string());
    for (const std::string& name : names) {
      const PictureCache::Picture picture = cache.get(name, density);
      EXPECT_FALSE(picture.placeholder) << name << ".svg fell back to the checkerboard";
      if (picture.placeholder) continue;
      EXPECT_GT(picture.width, 0) << name;
      EXPECT_GT(picture.height, 0) << name;
      // No larger than the frame of the widest and the tallest screen.
      EXPECT_LE(picture.width, kWidestFrame.x) << name << " is wider than any frame";
      EXPECT_LE(picture.height, kTallestFrame.y) << name << " is taller than any frame";
      // A picture that the rasteriser could not follow comes out empty.
      EXPECT_GT(drawnPixels(picture.texture), 256 * 256 / 50)
          << name << ".svg draws (almost) nothing";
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
      EXPECT_EQ(text.find(u.mark), std::string::npos)
          << name << ".svg uses " << u.mark << ": " << u.why;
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

// The comic's clips against the comic's node tree, headless: every curve
// reaches a node and a property, and the castaway always wears one face.
class ComicClips : public ::testing::Test {
 protected:
  ComicClips()
      : layout(engine.loadLayout("comicMovie")),
        clips(loadAnimatorFile(paths::assetsDir() + "/animations/comicMovie.json")) {}

  // The faces of the head that are shown.
  int facesShown() const {
    int n = 0;
    for (const Node* face : layout.root->find("figure/head")->children()) {
      n += face->active() && face->name().starts_with("face_") ? 1 : 0;
    }
    return n;
  }

  testing::FreshGame fresh;
  Engine engine;
  LayoutLoad layout;
  AnimatorLoad clips;
};

// The states the game screen switches to, and the one it starts in.
constexpr std::array<std::string_view, 9> kComicStates = {
    "idle",     "comicDraw",  "comicDrawCrazy", "comicDrawHpLow", "comicDrawWaterLow",
    "comicEat", "comicDrink", "comicCalmDown",  "comicTreament"};

TEST_F(ComicClips, EveryCurveReachesANodeAndAProperty) {
  ASSERT_TRUE(layout.ok()) << (layout.errors.empty() ? "no root" : layout.errors.front().message);
  ASSERT_TRUE(clips.ok()) << clips.error;
  EXPECT_EQ(clips.asset->defaultState, "idle");
  for (const std::string_view state : kComicStates) {
    EXPECT_GE(clips.asset->indexOf(state), 0) << "no comic state " << state;
  }
  for (const AnimatorAsset::State& state : clips.asset->states) {
    for (const Curve& curve : state.clip.curves) {
      const Node* node = layout.root->find(curve.path);
      ASSERT_NE(node, nullptr) << state.name << ": no node at " << curve.path;
      EXPECT_TRUE(bindNodeProperty(engine.scene(), node->id(), curve.property).set)
          << state.name << ": " << curve.path << " has no property " << curve.property;
    }
  }
}

// A state is entered at once from any other, so each one sets everything
// any of them moves; otherwise a prop of the state before would stay.
TEST_F(ComicClips, EveryStateSetsWhatAnyStateMoves) {
  ASSERT_TRUE(clips.ok()) << clips.error;
  std::vector<std::pair<std::string, std::string>> all;
  for (const AnimatorAsset::State& state : clips.asset->states) {
    for (const Curve& curve : state.clip.curves) all.emplace_back(curve.path, curve.property);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  for (const AnimatorAsset::State& state : clips.asset->states) {
    std::vector<std::pair<std::string, std::string>> own;
    for (const Curve& curve : state.clip.curves) own.emplace_back(curve.path, curve.property);
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, all) << state.name << " leaves some property as the state before left it";
  }
}

TEST_F(ComicClips, TheCastawayWearsExactlyOneFaceThroughoutEveryState) {
  ASSERT_TRUE(layout.ok());
  ASSERT_TRUE(clips.ok()) << clips.error;
  auto comic = engine.time().makeAnimator(layout.root->owner(), clips.asset,
                                          nodeResolver(engine.scene(), layout.root->id()));
  // Each state after every other, switched at once part way through.
  for (const std::string_view from : kComicStates) {
    for (const std::string_view to : kComicStates) {
      comic->play(from);
      engine.runFor(0.35);
      comic->play(to);
      for (int step = 0; step < 24; ++step) {
        engine.runFor(0.1);
        ASSERT_EQ(facesShown(), 1)
            << from << " then " << to << ", " << (step + 1) * 100 << " ms in";
      }
    }
  }
}

}  // namespace
}  // namespace castaway::engine
