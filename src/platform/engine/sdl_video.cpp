/*
 * Shows a scene through an SDL renderer, either in a window or into a surface in memory. The
 * factory at the end creates the object and opens it, and hands it out only when opening
 * succeeded, so the other methods use the renderer and the scene renderer unchecked. Presenting
 * and taking a screenshot both draw the whole scene afresh before they touch the output.
 */
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/font_locator.h"
#include "platform/engine/scene_renderer.h"
#include "platform/engine/sdl_handles.h"
#include "platform/engine/video.h"

namespace castaway::engine {

namespace {

class SdlVideo final : public Video {
 public:
  // Fills exactly one of window_ and target_; a null window_ is how windowSize() later knows the
  // offscreen case. Handles made before a failed step stay in their members and are freed with the
  // object.
  bool open(const VideoOptions& options, std::string* why) {
    if (options.window) {
      window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
      if (!window_) return fail(why, "window");
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
      if (!renderer_) {
        log::warning("video: no accelerated renderer (", SDL_GetError(), "); drawing in software");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
      }
      if (!renderer_) return fail(why, "renderer");
    } else {
      target_.reset(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
      if (!target_) return fail(why, "offscreen picture");
      // The software renderer draws straight into the surface without owning it, so target_ has to
      // outlive renderer_.
      renderer_.reset(SDL_CreateSoftwareRenderer(target_.get()));
      if (!renderer_) return fail(why, "software renderer");
    }
    // SDL reads this hint when a texture is created, so it is set before the scene renderer exists
    // to make one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    scene_ = std::make_unique<SceneRenderer>(
        renderer_.get(), findFontFile(options.fontPath, options.fontMemo), options.picturesDir);
    return true;
  }

  bool draws() const override { return true; }

  void present(const Scene& scene) override {
    scene_->draw(scene);
    SDL_RenderPresent(renderer_.get());
  }

  bool screenshot(const Scene& scene, const std::string& path) override {
    scene_->draw(scene);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SurfacePtr shot{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    // The pixels are read before the present below, because SDL leaves the back buffer undefined
    // after presenting. The chain stops at the first failure, so a null surface is not
    // dereferenced.
    bool ok = shot != nullptr &&
              SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot.get(), path.c_str()) == 0;
    if (!ok) {
      log::error("screenshot ", path, " failed: ", SDL_GetError());
    } else {
      log::info("screenshot: ", path);
    }
    SDL_RenderPresent(renderer_.get());
    return ok;
  }

  Vec2 windowSize() const override {
    int w = 0;
    int h = 0;
    if (window_) {
      SDL_GetWindowSize(window_.get(), &w, &h);
    } else {
      SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    }
    // Neither side is ever below 1, so dividing by the size is possible even when SDL reports 0.
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
  }

  bool pictureSize(std::string_view picture, Vec2& out) override {
    const PictureCache::Picture p = scene_->pictures().get(picture, scene_->view().scale);
    // A placeholder's size says nothing about the picture asked for, so `out` is left untouched.
    if (p.placeholder) return false;
    out = {static_cast<float>(p.width), static_cast<float>(p.height)};
    return true;
  }

  std::size_t releaseUnused() override { return scene_->releaseUnused(); }
  SceneRenderer* renderer() override { return scene_.get(); }

 private:
  bool fail(std::string* why, std::string_view what) {
    if (why != nullptr) *why = "no " + std::string(what) + ": " + SDL_GetError();
    return false;
  }

  // In this order so that members go in reverse: the scene renderer's
  // textures, then the renderer, then its window or picture.
  SurfacePtr target_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace

std::unique_ptr<Video> makeSdlVideo(const VideoOptions& options, std::string* why) {
  auto video = std::make_unique<SdlVideo>();
  if (!video->open(options, why)) return nullptr;
  return video;
}

}  // namespace castaway::engine
