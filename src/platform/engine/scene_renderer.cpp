#include "platform/engine/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace castaway::engine {

namespace {

SDL_FRect toSdl(const Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

std::uint8_t alphaByte(std::uint8_t a, float opacity) {
  return static_cast<std::uint8_t>(
      std::lround(static_cast<float>(a) * std::clamp(opacity, 0.0f, 1.0f)));
}

// A placement shrunk by `k` about the centre of `local` (press feedback).
Placement shrunk(const Placement& p, const Rect& local, float k) {
  const Vec2 centre = p.apply(Vec2{local.x + local.w * 0.5f, local.y + local.h * 0.5f});
  return Placement{centre + (p.offset - centre) * k, p.scale * k};
}

}  // namespace

SDL_Rect cropSource(int textureWidth, int textureHeight, float width, float height) {
  SDL_Rect src{0, 0, textureWidth, textureHeight};
  if (textureWidth <= 0 || textureHeight <= 0 || width <= 0.0f || height <= 0.0f) return src;
  const float wanted = width / height;
  const float aspect = static_cast<float>(textureWidth) / static_cast<float>(textureHeight);
  if (aspect > wanted) {
    src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureHeight) * wanted)));
    src.x = (textureWidth - src.w) / 2;
  } else {
    src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureWidth) / wanted)));
    src.y = (textureHeight - src.h) / 2;
  }
  return src;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontPath, std::string picturesDir)
    : renderer_(renderer),
      fonts_(std::move(fontPath)),
      texts_(renderer, fonts_),
      pictures_(renderer, std::move(picturesDir)) {}

CanvasView SceneRenderer::view() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return viewCanvas(screen_, w, h);
}

void SceneRenderer::draw(const Scene& scene) {
  ++frame_;
  screen_ = scene.screen();
  pictures_.beginFrame();
  view_ = view();
  held_ = scene.held();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, barColor.r, barColor.g, barColor.b, 255);
  SDL_RenderClear(renderer_);
  const Rect canvas = view_.outputPixels();
  const SDL_Rect clip{static_cast<int>(std::floor(canvas.x)),
                      static_cast<int>(std::floor(canvas.y)), static_cast<int>(std::ceil(canvas.w)),
                      static_cast<int>(std::ceil(canvas.h))};
  SDL_RenderSetClipRect(renderer_, &clip);
  clip_ = clip;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  fill(canvas, canvasColor, 1.0f);
  const Node& root = scene.root();
  nodesDrawn_ = 0;
  cover_ = lastCover(root, root.placement(), 1.0f, true);
  covered_ = static_cast<bool>(cover_);
  drawNode(root, root.placement(), 1.0f);
  SDL_RenderSetClipRect(renderer_, nullptr);

  texts_.endFrame();
  if (frame_ % 600 == 0) {
    std::erase_if(remembered_,
                  [this](const auto& item) { return item.second.lastFrame + 600 < frame_; });
  }
}

void SceneRenderer::drawNode(const Node& node, const Placement& placement, float opacity) {
  if (!node.active() || node.isTemplate()) return;
  opacity *= node.opacity();
  if (opacity <= 0.0f) return;
  const Rect local = node.localRect();
  Placement p = placement;
  if (node.id() == held_ && node.button() != nullptr) {
    p = shrunk(p, local, node.button()->pressScale);
  }
  const Rect px = view_.toPixels(p.apply(local));
  if (covered_ && node.id() == cover_) covered_ = false;
  if (!covered_) {
    ++nodesDrawn_;
    // What lies wholly outside the canvas (a panel parked off screen, a
    // toast slid away) costs no drawing and keeps no picture in use.
    const bool inView = visible(px);
    if (const ImageWidget* image = node.image(); image != nullptr && inView) {
      drawImage(node, *image, px, opacity);
    }
    if (const ValueBar* bar = node.bar(); bar != nullptr && inView) drawBar(*bar, px, opacity);
    if (const TextWidget* text = node.text()) drawText(node, *text, px, p.scale, opacity);
    if (const ParticleEffect* fx = node.particles(); fx != nullptr && fx->alive()) {
      drawParticles(*fx, p, opacity);
    }
  }
  // A scroll view shows its children only inside itself.
  const SDL_Rect outer = clip_;
  if (node.scroll() != nullptr) {
    const SDL_Rect own{
        static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
        static_cast<int>(std::lround(px.x + px.w)) - static_cast<int>(std::lround(px.x)),
        static_cast<int>(std::lround(px.y + px.h)) - static_cast<int>(std::lround(px.y))};
    if (SDL_IntersectRect(&outer, &own, &clip_) != SDL_TRUE) {
      clip_ = outer;
      return;  // nothing of the content can be seen
    }
    SDL_RenderSetClipRect(renderer_, &clip_);
  }
  for (const Node* child : node.children()) {
    drawNode(*child, p.then(node.childOrigin(*child), child->scale()), opacity);
  }
  if (node.scroll() != nullptr) {
    clip_ = outer;
    SDL_RenderSetClipRect(renderer_, &clip_);
  }
}

NodeId SceneRenderer::lastCover(const Node& node, const Placement& placement, float opacity,
                                bool mayCover) const {
  // The same walk as drawNode: what it skips cannot cover.
  if (!node.active() || node.isTemplate()) return {};
  opacity *= node.opacity();
  if (opacity <= 0.0f) return {};
  mayCover = mayCover && node.button() == nullptr;
  NodeId found;
  const ImageWidget* image = node.image();
  if (mayCover && opacity >= 1.0f && image != nullptr && image->picture.empty() &&
      image->color.a == 255) {
    // Every pixel whose centre lies on the screen, give or take the
    // rounding of its own edges.
    constexpr float kSlack = 0.5f;
    const Rect px = view_.toPixels(placement.apply(node.localRect()));
    const Rect canvas = view_.outputPixels();
    if (px.x <= canvas.x + kSlack && px.y <= canvas.y + kSlack &&
        px.x + px.w >= canvas.x + canvas.w - kSlack &&
        px.y + px.h >= canvas.y + canvas.h - kSlack) {
      found = node.id();
    }
  }
  mayCover = mayCover && node.scroll() == nullptr;
  for (const Node* child : node.children()) {
    const NodeId below = lastCover(*child, placement.then(node.childOrigin(*child), child->scale()),
                                   opacity, mayCover);
    if (below) found = below;
  }
  return found;
}

bool SceneRenderer::visible(const Rect& px) const {
  return px.x < static_cast<float>(clip_.x + clip_.w) &&
         px.x + px.w > static_cast<float>(clip_.x) &&
         px.y < static_cast<float>(clip_.y + clip_.h) && px.y + px.h > static_cast<float>(clip_.y);
}

void SceneRenderer::fill(const Rect& px, Color color, float opacity) {
  const std::uint8_t a = alphaByte(color.a, opacity);
  if (a == 0) return;
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
  const SDL_FRect r = toSdl(px);
  SDL_RenderFillRectF(renderer_, &r);
}

void SceneRenderer::drawImage(const Node&, const ImageWidget& image, const Rect& px,
                              float opacity) {
  if (image.picture.empty()) {
    fill(px, image.color, opacity);
    return;
  }
  const PictureCache::Picture picture = pictures_.get(image.picture, view_.scale);
  if (picture.texture == nullptr) return;
  Rect at = px;
  if (picture.placeholder) {
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, alphaByte(255, opacity));
  } else {
    SDL_SetTextureColorMod(picture.texture, image.color.r, image.color.g, image.color.b);
    SDL_SetTextureAlphaMod(picture.texture, alphaByte(image.color.a, opacity));
    if (image.preserveAspect && picture.width > 0 && picture.height > 0 && px.w > 0 && px.h > 0) {
      const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
      if (px.w / px.h > aspect) {
        at.w = px.h * aspect;
        at.x = px.x + (px.w - at.w) * 0.5f;
      } else {
        at.h = px.w / aspect;
        at.y = px.y + (px.h - at.h) * 0.5f;
      }
    }
  }
  const SDL_FRect r = toSdl(at);
  if (image.crop && !picture.placeholder) {
    // The middle of the picture in the rectangle's proportions, the rest cut off.
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect src = cropSource(tw, th, px.w, px.h);
    SDL_RenderCopyF(renderer_, picture.texture, &src, &r);
    return;
  }
  SDL_RenderCopyF(renderer_, picture.texture, nullptr, &r);
}

void SceneRenderer::drawBar(const ValueBar& bar, const Rect& px, float opacity) {
  fill(px, bar.back, opacity);
  const float f = bar.fraction();
  if (f <= 0.0f) return;
  Rect filled = px;
  if (bar.vertical) {
    filled.h = px.h * f;
    filled.y = px.y + px.h - filled.h;  // fills upwards
  } else {
    filled.w = px.w * f;
  }
  fill(filled, bar.fill, opacity);
}

void SceneRenderer::drawText(const Node& node, const TextWidget& text, const Rect& px, Vec2 scale,
                             float opacity) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * view_.scale)));
  const int wrapWidth =
      text.wrap ? std::max(0, static_cast<int>(std::lround(node.effectiveSize().x * view_.scale)))
                : 0;
  Remembered& memo = remembered_[node.id()];
  if (memo.key.pixelSize != pixelSize || memo.key.wrapWidth != wrapWidth ||
      !(memo.key.color == text.color) || memo.key.align != text.align ||
      memo.key.lineSpacing != text.lineSpacing || memo.key.text != text.text) {
    memo.key = TextKey{text.text, pixelSize, wrapWidth, text.color, text.align, text.lineSpacing};
    memo.text = texts_.get(memo.key);
  }
  const RenderedText* rendered = memo.text.get();
  if (rendered == nullptr) return;
  const float w = static_cast<float>(rendered->width) * scale.x;
  const float h = static_cast<float>(rendered->height) * scale.y;
  float x = px.x;
  if (text.align == HAlign::center) x = px.x + (px.w - w) * 0.5f;
  if (text.align == HAlign::right) x = px.x + px.w - w;
  float y = px.y;
  if (text.valign == VAlign::middle) y = px.y + (px.h - h) * 0.5f;
  if (text.valign == VAlign::bottom) y = px.y + px.h - h;
  // A label off the canvas is not drawn, and goes when things rest.
  if (!visible(Rect{x, y, w, h})) return;
  memo.lastFrame = frame_;
  SDL_SetTextureAlphaMod(rendered->texture.get(), alphaByte(255, opacity));
  const SDL_FRect r{x, y, w, h};
  SDL_RenderCopyF(renderer_, rendered->texture.get(), nullptr, &r);
}

SDL_Texture* SceneRenderer::dot() {
  if (!dot_) {
    // A soft round dot, white, tinted per particle.
    constexpr int kSize = 16;
    SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        const auto alpha = static_cast<Uint32>(std::lround(std::min(1.0f, a * 2.0f) * 255.0f));
        pixels[y * (surface->pitch / 4) + x] = (alpha << 24) | 0x00FFFFFFu;
      }
    }
    dot_.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (dot_) SDL_SetTextureBlendMode(dot_.get(), SDL_BLENDMODE_BLEND);
  }
  return dot_.get();
}

void SceneRenderer::drawParticles(const ParticleEffect& fx, const Placement& placement,
                                  float opacity) {
  SDL_Texture* texture = dot();
  if (texture == nullptr) return;
  for (const ParticleEffect::Particle& p : fx.particles) {
    const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    const Color c{mix(fx.color.r, fx.endColor.r), mix(fx.color.g, fx.endColor.g),
                  mix(fx.color.b, fx.endColor.b), mix(fx.color.a, fx.endColor.a)};
    const float half = fx.dotSize * 0.5f;
    const Rect local{p.position.x - half, p.position.y - half, fx.dotSize, fx.dotSize};
    const SDL_FRect r = toSdl(view_.toPixels(placement.apply(local)));
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, alphaByte(c.a, opacity));
    SDL_RenderCopyF(renderer_, texture, nullptr, &r);
  }
}

void SceneRenderer::forgetTexts() {
  remembered_.clear();
  texts_.clear();
}

std::size_t SceneRenderer::releaseUnused() {
  return pictures_.releaseUnused() + texts_.releaseUnused() +
         std::erase_if(remembered_,
                       [this](const auto& item) { return item.second.lastFrame < frame_; });
}

HeldResources SceneRenderer::held() const {
  HeldResources held;
  held.pictures = pictures_.size();
  held.pictureBytes = pictures_.bytes();
  std::unordered_set<const RenderedText*> labels;
  texts_.collect(labels);
  for (const auto& [node, memo] : remembered_) {
    if (memo.text) labels.insert(memo.text.get());
  }
  held.labels = labels.size();
  for (const RenderedText* label : labels) held.labelBytes += textureBytes(label->texture.get());
  return held;
}

}  // namespace castaway::engine
