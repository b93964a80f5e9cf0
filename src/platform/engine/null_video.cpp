/*
 * Stands in for a display in runs without a window: presenting and releasing do nothing, and a
 * screenshot is refused with a warning. Picture sizes still come from the files and pointer
 * positions still map to the canvas, so code that asks for them works headless too.
 */
#include "platform/core/log.h"
#include "platform/engine/picture_files.h"
#include "platform/engine/video.h"

namespace castaway::engine {

namespace {

class NullVideo final : public Video {
 public:
  explicit NullVideo(std::string picturesDir) : sizes_(std::move(picturesDir)) {}

  bool draws() const override { return false; }
  void present(const Scene&) override {}
  bool screenshot(const Scene&, const std::string& path) override {
    log::warning("screenshot ", path, " not taken: headless runs draw nothing");
    return false;
  }
  bool toCanvas(float x, float y, bool normalized, Vec2& out) const override {
    // Without a window, positions are taken to be in canvas pixels at scale 1.
    const CanvasView view =
        fitCanvas(static_cast<int>(kCanvasSize.x), static_cast<int>(kCanvasSize.y));
    // Normalized input runs 0..1 across the canvas, so x = 0.5 becomes half of kCanvasSize.x
    // before the mapping.
    if (normalized) return view.toCanvas(x * kCanvasSize.x, y * kCanvasSize.y, out);
    return view.toCanvas(x, y, out);
  }
  bool pictureSize(std::string_view picture, Vec2& out) override {
    return sizes_.size(picture, out);
  }
  void releaseUnused() override {}

 private:
  PictureSizes sizes_;
};

}  // namespace

std::unique_ptr<Video> makeNullVideo(std::string picturesDir) {
  return std::make_unique<NullVideo>(std::move(picturesDir));
}

}  // namespace castaway::engine
