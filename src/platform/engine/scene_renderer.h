#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/canvas_view.h"
#include "platform/engine/picture_cache.h"
#include "platform/engine/scene.h"
#include "platform/engine/text_cache.h"

namespace castaway::engine {

// What a renderer holds for the frames to come: picture and label textures.
struct HeldResources {
  std::size_t pictures = 0;
  std::size_t pictureBytes = 0;
  std::size_t labels = 0;
  std::size_t labelBytes = 0;
  std::size_t bytes() const { return pictureBytes + labelBytes; }
};

// The part of a texture that a cropped image (ImageWidget::crop) shows in a
// rectangle of `width` x `height`: the middle, in the rectangle's proportions.
SDL_Rect cropSource(int textureWidth, int textureHeight, float width, float height);

// Draws a scene with one SDL renderer: the scene's screen (canvas_view.h)
// over the whole output, the nodes in tree order (children over their
// parent, later siblings over earlier ones), clipped to the output and the
// children of a scroll view to the view.
//
// What lies under a cover is not drawn: a shown node at full opacity whose
// face is a plain colour without transparency (an image with no picture)
// and which covers the whole screen hides everything drawn before it, so
// drawing starts with the last such node (the night's fade over the game
// screen, a full-screen panel over the one under it). Nodes inside a scroll
// view or under a button (a held button shrinks) never count as covers.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, std::string fontPath, std::string picturesDir);

  // Draws one whole frame into the renderer's target (no present).
  void draw(const Scene& scene);
  // Nodes whose widgets the last frame drew (a node under a cover is not).
  std::size_t nodesDrawn() const { return nodesDrawn_; }
  // Where the canvas sits in the current output (the screen of the scene
  // drawn last).
  CanvasView view() const;

  TextCache& texts() { return texts_; }
  PictureCache& pictures() { return pictures_; }
  // Drops the labels remembered per node as well as the cached textures, so
  // the next frame lays out every label again.
  void forgetTexts();
  // Lets go of the pictures and labels the last frame did not draw;
  // returns how many went.
  std::size_t releaseUnused();
  HeldResources held() const;

  // The colour of the output where the screen leaves it bare (an output of
  // another shape than the screen) and of the screen behind all nodes.
  Color barColor = Color::black();
  Color canvasColor{24, 28, 36, 255};

 private:
  // The label a node showed last, so an unchanged label costs one comparison.
  struct Remembered {
    TextKey key;
    std::shared_ptr<const RenderedText> text;
    std::uint64_t lastFrame = 0;
  };

  void drawNode(const Node& node, const Placement& placement, float opacity);
  // The last cover in drawing order under `node`, or none.
  NodeId lastCover(const Node& node, const Placement& placement, float opacity,
                   bool mayCover) const;
  void drawImage(const Node& node, const ImageWidget& image, const Rect& px, float opacity);
  void drawBar(const ValueBar& bar, const Rect& px, float opacity);
  void drawText(const Node& node, const TextWidget& text, const Rect& px, Vec2 scale,
                float opacity);
  void drawParticles(const ParticleEffect& fx, const Placement& placement, float opacity);
  void fill(const Rect& px, Color color, float opacity);
  // Whether any of the rectangle lies inside the clip (the canvas, or a
  // scroll view within it).
  bool visible(const Rect& px) const;
  SDL_Texture* dot();

  SDL_Renderer* renderer_;
  FontSet fonts_;
  TextCache texts_;
  PictureCache pictures_;
  Rect screen_ = CanvasShape{}.screen;
  CanvasView view_;
  SDL_Rect clip_{};  // where drawing is clipped now: the canvas, or a scroll view inside it
  NodeId held_;
  NodeId cover_;          // drawing starts at this node; none: at the root
  bool covered_ = false;  // still before the cover in this frame
  std::size_t nodesDrawn_ = 0;
  std::unordered_map<NodeId, Remembered> remembered_;
  std::uint64_t frame_ = 0;
  TexturePtr dot_;
};

}  // namespace castaway::engine
