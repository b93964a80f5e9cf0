/*
 * A video for headless runs that draws nothing: it ignores the scenes it is given, reports the
 * fixed window size it was made with, and reads native picture sizes from the files through
 * PictureSizes, so sizes can be asked for without a renderer.
 */
#include "platform/core/log.h"
#include "platform/engine/picture_files.h"
#include "platform/engine/video.h"

namespace castaway::engine {

namespace {

class NullVideo final : public Video {
 public:
  NullVideo(std::string picturesDir, Vec2 size) : sizes_(std::move(picturesDir)), size_(size) {}

  bool draws() const override { return false; }
  void present(const Scene&) override {}
  bool screenshot(const Scene&, const std::string& path) override {
    log::warning("screenshot ", path, " not taken: headless runs draw nothing");
    return false;
  }
  Vec2 windowSize() const override { return size_; }
  bool pictureSize(std::string_view picture, Vec2& out) override {
    return sizes_.size(picture, out);
  }
  // No textures are held here, so nothing can be released.
  std::size_t releaseUnused() override { return 0; }

 private:
  PictureSizes sizes_;
  Vec2 size_;
};

}  // namespace

std::unique_ptr<Video> makeNullVideo(std::string picturesDir, Vec2 size) {
  return std::make_unique<NullVideo>(std::move(picturesDir), size);
}

}  // namespace castaway::engine
