#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
// What is hidden is not drawn. A shown node at full opacity whose face is a
// plain colour without transparency or an opaque picture (every pixel
// opaque) is an occluder: it hides what is drawn before it where it lies.
// An occluder over the whole screen is a cover: drawing starts with the
// last one (the night's fade over the game screen, a full-screen panel over
// the one under it, the ending's sky over its backdrop). Of what is drawn
// after the cover, a node that later occluders hide wholly is not drawn,
// and a picture copied pixel for pixel loses the bands that a
// later occluder hides from side to side (the ending's sky is drawn down to
// its sea, not under it). Nodes inside a scroll view or under a button (a
// held button shrinks) are never occluders. Opaque colours and pictures at
// full opacity are written over what is under them instead of blended with
// it, which gives the same pixels for less work.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, std::string fontPath, std::string picturesDir);

  // Draws one whole frame into the renderer's target (no present).
  void draw(const Scene& scene);
  // Nodes whose widgets the last frame drew (a node under a cover is not).
  std::size_t nodesDrawn() const { return nodesDrawn_; }
  // The output pixels the last frame's fills and copies painted (counted
  // once per operation, so a pixel painted twice counts twice), after
  // clipping and after what later opaque nodes hide: divided by the
  // output's pixels, how many times over the frame painted the screen.
  std::uint64_t pixelsDrawn() const { return pixelsDrawn_; }
  // Where the canvas sits in the current output (the screen of the scene
  // drawn last).
  CanvasView view() const;

  TextCache& texts() { return texts_; }
  PictureCache& pictures() { return pictures_; }
  // Drops the labels remembered per node as well as the cached textures, so
  // the next frame lays out every label again.
  void forgetTexts();
  // Lets go of the pictures and labels the last frame did not draw, and
  // cuts large pictures down to what it showed of them; returns how many
  // went or were cut.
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
  // Finds the last cover and the occluders after it (below).
  void survey(const Node& node, const Placement& placement, float opacity, bool mayCover);
  // The part of a rectangle (in pixels) left after cutting off what the
  // occluders drawn after the current node hide; empty when nothing is left.
  Rect unhidden(Rect r) const;
  // The rectangle cut to the current clip.
  Rect clipped(const Rect& r) const;
  // Whether the occluders drawn later hide all of the rectangle that lies
  // inside the clip.
  bool hidden(const Rect& px) const;
  void countPixels(const Rect& shown);
  // Sets how the picture's texture is filtered for the draw to come.
  void sample(const PictureCache::Picture& picture, bool nearest);
  // Copies the part `src` of the picture (in its own pixels; null: all of
  // it) to `dst`, stretching the runs its texture keeps once.
  void copy(const PictureCache::Picture& picture, const SDL_Rect* src, const SDL_FRect& dst);
  void drawImage(const Node& node, const ImageWidget& image, const Rect& px, float opacity);
  // Where a picture is drawn for an image laid out at `px`.
  static Rect pictureRect(const ImageWidget& image, const PictureCache::Picture& picture,
                          const Rect& px);
  void drawBar(const ValueBar& bar, const Rect& px, float opacity);
  void drawText(const Node& node, const TextWidget& text, const Rect& px, Vec2 scale,
                float opacity);
  void drawParticles(const ParticleEffect& fx, const Placement& placement, float opacity);
  void fill(const Rect& px, Color color, float opacity);
  // Whether any of the rectangle lies inside the clip (the canvas, or a
  // scroll view within it).
  bool visible(const Rect& px) const;
  SDL_Texture* dot();
  // Has the renderer's driver let go of the textures destroyed since the
  // last frame (see releaseUnused).
  void letDriverGo();

  SDL_Renderer* renderer_;
  FontSet fonts_;
  TextCache texts_;
  PictureCache pictures_;
  Rect screen_ = CanvasShape{}.screen;
  CanvasView view_;
  SDL_Rect clip_{};  // where drawing is clipped now: the canvas, or a scroll view inside it
  // An opaque node after the cover, and the whole pixels it surely paints.
  struct Occluder {
    NodeId id;
    Rect px;
  };
  static constexpr std::size_t kMaxOccluders = 32;

  NodeId held_;
  NodeId cover_;          // drawing starts at this node; none: at the root
  bool covered_ = false;  // still before the cover in this frame
  // The frame's occluders in drawing order; those from nextOccluder_ on are
  // drawn after the node being drawn, so they may hide it.
  std::vector<Occluder> occluders_;
  std::size_t nextOccluder_ = 0;
  std::size_t nodesDrawn_ = 0;
  std::uint64_t pixelsDrawn_ = 0;
  std::unordered_map<NodeId, Remembered> remembered_;
  std::uint64_t frame_ = 0;
  TexturePtr dot_;
};

}  // namespace castaway::engine
