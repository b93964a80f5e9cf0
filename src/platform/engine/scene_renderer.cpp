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
  // Clamping keeps the product within a byte, and rounding makes 255 at opacity 0.5 come out as
  // 128.
  return static_cast<std::uint8_t>(
      std::lround(static_cast<float>(a) * std::clamp(opacity, 0.0f, 1.0f)));
}

// A placement shrunk by `k` about the centre of `local` (press feedback).
Placement shrunk(const Placement& p, const Rect& local, float k) {
  const Vec2 centre = p.apply(Vec2{local.x + local.w * 0.5f, local.y + local.h * 0.5f});
  // Pulling the offset towards the centre keeps the centre still: with offset 100, scale 1, a
  // centre at 140 and k 0.9, the offset becomes 104, and the local centre 40 lands on 104 + 36 =
  // 140 again.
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
  const Node& root = scene.root();
  nodesDrawn_ = 0;
  pixelsDrawn_ = 0;
  cover_ = NodeId{};
  occluders_.clear();
  nextOccluder_ = 0;
  survey(root, root.placement(), 1.0f, true);
  covered_ = static_cast<bool>(cover_);
  // Under a cover the screen's own colour would only be painted over.
  if (!covered_) fill(canvas, canvasColor, 1.0f);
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
  // From here on only the occluders drawn after this node hide it.
  if (nextOccluder_ < occluders_.size() && occluders_[nextOccluder_].id == node.id()) {
    ++nextOccluder_;
  }
  if (!covered_) {
    ++nodesDrawn_;
    // What lies wholly outside the canvas (a panel parked off screen, a
    // toast slid away) or wholly under what is drawn later costs no
    // drawing and keeps no picture in use.
    const bool inView = visible(px) && !hidden(px);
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

void SceneRenderer::survey(const Node& node, const Placement& placement, float opacity,
                           bool mayCover) {
  // The same walk as drawNode: what it skips cannot hide anything.
  if (!node.active() || node.isTemplate()) return;
  opacity *= node.opacity();
  if (opacity <= 0.0f) return;
  mayCover = mayCover && node.button() == nullptr;
  const ImageWidget* image = node.image();
  if (mayCover && opacity >= 1.0f && image != nullptr && image->color.a == 255) {
    Rect px = view_.toPixels(placement.apply(node.localRect()));
    bool opaque = image->picture.empty();
    if (!opaque) {
      // A picture hides what is under it only where it is drawn and only if
      // all of it is opaque (a sky, a full-screen photograph). One not
      // loaded yet is not asked for here: it counts from its second frame.
      const PictureCache::Picture picture = pictures_.peek(image->picture);
      opaque = picture.texture != nullptr && picture.opaque && !picture.placeholder;
      if (opaque) px = pictureRect(*image, picture, px);
    }
    const Rect output = view_.outputPixels();
    // Every pixel whose centre lies on the screen, give or take the
    // rounding of its own edges.
    constexpr float kSlack = 0.5f;
    if (opaque && px.x <= output.x + kSlack && px.y <= output.y + kSlack &&
        px.x + px.w >= output.x + output.w - kSlack &&
        px.y + px.h >= output.y + output.h - kSlack) {
      // Drawing starts here: what came before it is never seen.
      cover_ = node.id();
      occluders_.clear();
    } else if (opaque && occluders_.size() < kMaxOccluders) {
      // The whole pixels it surely paints, however a renderer rounds its
      // edges (a software one cuts fractions off, a GPU takes pixel centres).
      const float left = std::ceil(px.x);
      const float top = std::ceil(px.y);
      const float right = std::min(std::floor(px.x + px.w), std::floor(px.x) + std::floor(px.w));
      const float bottom = std::min(std::floor(px.y + px.h), std::floor(px.y) + std::floor(px.h));
      if (right > left && bottom > top && right > output.x && bottom > output.y &&
          left < output.x + output.w && top < output.y + output.h) {
        occluders_.push_back({node.id(), Rect{left, top, right - left, bottom - top}});
      }
    }
  }
  mayCover = mayCover && node.scroll() == nullptr;
  for (const Node* child : node.children()) {
    survey(*child, placement.then(node.childOrigin(*child), child->scale()), opacity, mayCover);
  }
}

Rect SceneRenderer::unhidden(Rect r) const {
  // Cut off every band of the rectangle that an occluder drawn later
  // covers from side to side; what is left is one rectangle.
  for (bool cut = true; cut && r.w > 0.0f && r.h > 0.0f;) {
    cut = false;
    for (std::size_t i = nextOccluder_; i < occluders_.size(); ++i) {
      const Rect& o = occluders_[i].px;
      const bool acrossX = o.x <= r.x && o.x + o.w >= r.x + r.w;
      const bool acrossY = o.y <= r.y && o.y + o.h >= r.y + r.h;
      if (acrossX && o.y <= r.y && o.y + o.h > r.y) {
        r.h = r.y + r.h - (o.y + o.h);
        r.y = o.y + o.h;
      } else if (acrossX && o.y + o.h >= r.y + r.h && o.y < r.y + r.h) {
        r.h = o.y - r.y;
      } else if (acrossY && o.x <= r.x && o.x + o.w > r.x) {
        r.w = r.x + r.w - (o.x + o.w);
        r.x = o.x + o.w;
      } else if (acrossY && o.x + o.w >= r.x + r.w && o.x < r.x + r.w) {
        r.w = o.x - r.x;
      } else {
        continue;
      }
      cut = true;
      if (r.w <= 0.0f || r.h <= 0.0f) break;
    }
  }
  return r;
}

Rect SceneRenderer::clipped(const Rect& r) const {
  const float left = std::max(r.x, static_cast<float>(clip_.x));
  const float top = std::max(r.y, static_cast<float>(clip_.y));
  const float right = std::min(r.x + r.w, static_cast<float>(clip_.x + clip_.w));
  const float bottom = std::min(r.y + r.h, static_cast<float>(clip_.y + clip_.h));
  return Rect{left, top, right - left, bottom - top};
}

bool SceneRenderer::hidden(const Rect& px) const {
  if (nextOccluder_ >= occluders_.size()) return false;
  const Rect shown = unhidden(clipped(px));
  return shown.w <= 0.0f || shown.h <= 0.0f;
}

bool SceneRenderer::visible(const Rect& px) const {
  return px.x < static_cast<float>(clip_.x + clip_.w) &&
         px.x + px.w > static_cast<float>(clip_.x) &&
         px.y < static_cast<float>(clip_.y + clip_.h) && px.y + px.h > static_cast<float>(clip_.y);
}

void SceneRenderer::fill(const Rect& px, Color color, float opacity) {
  const std::uint8_t a = alphaByte(color.a, opacity);
  if (a == 0) return;
  // Drawn whole or not at all: a renderer rounds a rectangle's edges its
  // own way, so a cut one could gain or lose a pixel at an edge.
  if (hidden(px)) return;
  // An opaque colour is written, not blended: the same pixels for less work.
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
  const SDL_FRect r = toSdl(px);
  SDL_RenderFillRectF(renderer_, &r);
  countPixels(clipped(px));
}

void SceneRenderer::countPixels(const Rect& shown) {
  if (shown.w > 0.0f && shown.h > 0.0f) {
    pixelsDrawn_ += static_cast<std::uint64_t>(std::lround(shown.w * shown.h));
  }
}

Rect SceneRenderer::pictureRect(const ImageWidget& image, const PictureCache::Picture& picture,
                                const Rect& px) {
  if (picture.placeholder) return px;
  Rect at = px;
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
  if (image.crop) return at;
  // A picture shown within a pixel of its own size (an SVG drawn at the
  // output's density) is copied pixel for pixel, on whole pixels: no
  // renderer scales it, and it stays sharp.
  const auto near = [](float shown, int own) {
    return std::abs(shown - static_cast<float>(own)) < 1.5f;
  };
  if (near(at.w, picture.pixelWidth) && near(at.h, picture.pixelHeight)) {
    const float w = static_cast<float>(picture.pixelWidth);
    const float h = static_cast<float>(picture.pixelHeight);
    at = Rect{std::round(at.x + (at.w - w) * 0.5f), std::round(at.y + (at.h - h) * 0.5f), w, h};
  }
  return at;
}

void SceneRenderer::drawImage(const Node&, const ImageWidget& image, const Rect& px,
                              float opacity) {
  if (image.picture.empty()) {
    fill(px, image.color, opacity);
    return;
  }
  PictureCache::Picture picture = pictures_.get(image.picture, view_.scale);
  if (picture.texture == nullptr) return;
  const Rect at = pictureRect(image, picture, px);
  const bool pixelForPixel = !image.crop && at.w == static_cast<float>(picture.pixelWidth) &&
                             at.h == static_cast<float>(picture.pixelHeight);
  // Copied pixel for pixel, only the part that is seen: outside the clip
  // and outside what later opaque nodes hide.
  const Rect inClip = clipped(at);
  const Rect shown = pixelForPixel ? unhidden(inClip) : inClip;
  SDL_Rect src{static_cast<int>(shown.x - at.x), static_cast<int>(shown.y - at.y),
               static_cast<int>(shown.w), static_cast<int>(shown.h)};
  if (pixelForPixel) {
    if (shown.w <= 0.0f || shown.h <= 0.0f) return;
    // What the screen shows of the picture, so that a picture larger than
    // the screen keeps only that at rest.
    pictures_.shown(image.picture,
                    SDL_Rect{static_cast<int>(inClip.x - at.x), static_cast<int>(inClip.y - at.y),
                             static_cast<int>(inClip.w), static_cast<int>(inClip.h)});
    SDL_Rect inside{};
    if (picture.cropped() && !(SDL_IntersectRect(&src, &picture.part, &inside) == SDL_TRUE &&
                               SDL_RectEquals(&inside, &src))) {
      picture = pictures_.whole(image.picture, view_.scale);
    }
  } else {
    // Scaled, it samples all of the picture.
    pictures_.shown(image.picture, SDL_Rect{0, 0, picture.pixelWidth, picture.pixelHeight});
    if (picture.cropped()) picture = pictures_.whole(image.picture, view_.scale);
  }
  if (picture.texture == nullptr) return;
  std::uint8_t alpha = alphaByte(255, opacity);
  if (!picture.placeholder) {
    SDL_SetTextureColorMod(picture.texture, image.color.r, image.color.g, image.color.b);
    alpha = alphaByte(image.color.a, opacity);
  } else {
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
  }
  SDL_SetTextureAlphaMod(picture.texture, alpha);
  // An opaque picture at full opacity is copied, not blended.
  SDL_SetTextureBlendMode(
      picture.texture, picture.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_FRect r = toSdl(at);
  if (image.crop && !picture.placeholder) {
    // The middle of the picture in the rectangle's proportions, the rest cut off.
    const SDL_Rect middle = cropSource(picture.pixelWidth, picture.pixelHeight, px.w, px.h);
    sample(picture, false);
    copy(picture, &middle, r);
    countPixels(inClip);
    return;
  }
  if (pixelForPixel) {
    const SDL_FRect dst = toSdl(shown);
    // Texel centres on pixel centres: nearest sampling gives the pixels a
    // filter would, for less work.
    sample(picture, true);
    copy(picture, &src, dst);
    countPixels(shown);
    return;
  }
  sample(picture, false);
  copy(picture, nullptr, r);
  countPixels(inClip);
}

void SceneRenderer::copy(const PictureCache::Picture& picture, const SDL_Rect* src,
                         const SDL_FRect& dst) {
  if (!picture.bands.collapse()) {
    if (src == nullptr || !picture.cropped()) {
      SDL_RenderCopyF(renderer_, picture.texture, src, &dst);
      return;
    }
    // The texture holds only picture.part.
    const SDL_Rect inTexture{src->x - picture.part.x, src->y - picture.part.y, src->w, src->h};
    SDL_RenderCopyF(renderer_, picture.texture, &inTexture, &dst);
    return;
  }
  const SDL_Rect part =
      src != nullptr ? *src : SDL_Rect{0, 0, picture.pixelWidth, picture.pixelHeight};
  if (part.w <= 0 || part.h <= 0) return;
  // Copied one to one along a side, the runs are laid tile by tile, so
  // every copy is pixel for pixel; drawn scaled, each run is stretched in
  // one piece.
  BandPieces columns;
  const std::size_t nColumns = bandPieces(picture.bands.x, part.x, part.x + part.w,
                                          dst.w == static_cast<float>(part.w), columns);
  BandPieces rows;
  const std::size_t nRows = bandPieces(picture.bands.y, part.y, part.y + part.h,
                                       dst.h == static_cast<float>(part.h), rows);
  // Where a column or row of the picture falls, on whole pixels, so that
  // the pieces meet without a gap or an overlap. Copied pixel for pixel,
  // these are the picture's own edges.
  const float sx = dst.w / static_cast<float>(part.w);
  const float sy = dst.h / static_cast<float>(part.h);
  const auto edgeX = [&](int c) { return std::round(dst.x + static_cast<float>(c - part.x) * sx); };
  const auto edgeY = [&](int r) { return std::round(dst.y + static_cast<float>(r - part.y) * sy); };
  for (std::size_t r = 0; r < nRows; ++r) {
    const float top = edgeY(rows[r].from);
    const float bottom = edgeY(rows[r].to);
    if (bottom <= top) continue;
    for (std::size_t c = 0; c < nColumns; ++c) {
      const float left = edgeX(columns[c].from);
      const float right = edgeX(columns[c].to);
      if (right <= left) continue;
      const SDL_Rect from{columns[c].texFrom, rows[r].texFrom,
                          columns[c].texTo - columns[c].texFrom, rows[r].texTo - rows[r].texFrom};
      const SDL_FRect to{left, top, right - left, bottom - top};
      SDL_RenderCopyF(renderer_, picture.texture, &from, &to);
    }
  }
}

void SceneRenderer::sample(const PictureCache::Picture& picture, bool nearest) {
  PictureCache::Sampling* sampling = picture.sampling;
  if (sampling == nullptr) return;
  if (sampling->nearest != nearest) {
    // Renderers queue their draws and read a texture's filter when they
    // run them: one already queued this frame must run with its own.
    if (sampling->frame == frame_) SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(picture.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    sampling->nearest = nearest;
  }
  sampling->frame = frame_;
}

void SceneRenderer::drawBar(const ValueBar& bar, const Rect& px, float opacity) {
  fill(px, bar.back, opacity);
  const float f = bar.fraction();
  if (f <= 0.0f) return;
  Rect filled = px;
  if (bar.vertical) {
    filled.h = px.h * f;
    // Pixel y grows downwards, so the top edge moves: a bar at y 100, 50 high and a fifth full, is
    // filled from 140 to 150.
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
  // A label off the canvas or under what is drawn later is not drawn, and
  // goes when things rest.
  const Rect at{x, y, w, h};
  if (!visible(at) || hidden(at)) return;
  memo.lastFrame = frame_;
  SDL_SetTextureAlphaMod(rendered->texture.get(), alphaByte(255, opacity));
  const SDL_FRect r = toSdl(at);
  SDL_RenderCopyF(renderer_, rendered->texture.get(), nullptr, &r);
  countPixels(clipped(at));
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
        // Pixel centres are mapped to -1..1 across the dot: column 0 gives -0.9375 and column 15
        // gives 0.9375.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // Doubling before the cap keeps the inner half of the radius opaque and lets the outer
        // half fade to nothing at the rim.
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
    countPixels(clipped(Rect{r.x, r.y, r.w, r.h}));
  }
}

void SceneRenderer::forgetTexts() {
  remembered_.clear();
  texts_.clear();
}

std::size_t SceneRenderer::releaseUnused() {
  const std::size_t released = pictures_.releaseUnused(view_.scale) + texts_.releaseUnused() +
                               std::erase_if(remembered_, [this](const auto& item) {
                                 return item.second.lastFrame < frame_;
                               });
  if (released > 0) letDriverGo();
  return released;
}

void SceneRenderer::letDriverGo() {
  // A GL driver (Mesa's llvmpipe, measured) keeps what the last frame
  // drew with, destroyed textures too, until it draws again: at rest, until
  // the next frame. One see-through draw of the particles' dot on the
  // output's first pixel, never presented (the next frame clears the
  // output first), lets it go now.
#ifdef __EMSCRIPTEN__
  // Not in a browser: a WebGL canvas shows whatever was drawn to it when
  // the page's task ends, and its buffer is cleared after each showing, so
  // this draw would put an empty canvas on the screen.
  return;
#else
  SDL_Texture* texture = dot();
  if (texture == nullptr) return;
  SDL_SetTextureAlphaMod(texture, 0);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderSetClipRect(renderer_, &one);
  const SDL_FRect r{0, 0, 1, 1};
  SDL_RenderCopyF(renderer_, texture, nullptr, &r);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
#endif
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
