#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/canvas_view.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

class SceneRenderer;

// Where frames go: a window, an offscreen picture, or nowhere (headless).
// The engine runs the same scene and input code over each.
class Video {
 public:
  virtual ~Video() = default;

  // Whether frames are drawn at all (false when headless).
  virtual bool draws() const = 0;
  // Draws the scene and shows it.
  virtual void present(const Scene& scene) = 0;
  // Draws the scene and writes it to a PNG file.
  virtual bool screenshot(const Scene& scene, const std::string& path) = 0;
  // The window's size in window coordinates, the ones pointer events and
  // safe-area insets come in (on a high-density display the output has more
  // pixels); the picture's size offscreen, the asked-for size headless.
  virtual Vec2 windowSize() const = 0;
  // Native size of a picture, in canvas units.
  virtual bool pictureSize(std::string_view picture, Vec2& out) = 0;
  // Drops the pictures and labels the last frame did not show; returns how
  // many went.
  virtual std::size_t releaseUnused() = 0;
  // The renderer, for benchmarks and tests; null when nothing is drawn.
  virtual SceneRenderer* renderer() { return nullptr; }
};

struct VideoOptions {
  bool window = true;  // false: offscreen (software renderer into a picture)
  int width = 540;
  int height = 960;
  std::string title = "Castaway";
  std::string fontPath;  // the fontPath setting ("" for the system font)
  std::string fontMemo;  // where the system font's path is remembered; "" for nowhere
  std::string picturesDir;
};

// A window (resizable, high-DPI aware) or an offscreen picture of the given
// size. Null, with the reason, when SDL cannot provide it.
std::unique_ptr<Video> makeSdlVideo(const VideoOptions& options, std::string* why);
// No drawing at all, for a window of `size`; picture sizes are still read
// from the files.
std::unique_ptr<Video> makeNullVideo(std::string picturesDir, Vec2 size = {540.0f, 960.0f});

}  // namespace castaway::engine
