#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/picture_bands.h"
#include "platform/engine/sdl_handles.h"

namespace castaway::engine {

// Pictures as textures of one renderer, loaded by name on first use (PNG or
// SVG through SDL_image; an SVG is drawn at the output's pixel density).
// A missing or unreadable picture gives a checkered placeholder, so it is
// plain to see on screen, and is logged once. A large picture that is
// mostly runs of equal columns or rows (a dialog's frame) keeps a short
// tile of each run in its texture (picture_bands.h): its `bands` say
// where they go.
// A large picture of which the frames before a rest showed only a part
// (a backdrop wider and taller than the screen) keeps only that part at
// rest; asked for more, it is drawn whole again. A picture cut before
// keeps its pixels while it is whole until the next rest, so that cutting
// it again (a backdrop that slides away and back) needs no new drawing.
class PictureCache {
 public:
  // How a picture's texture is sampled now, and the frame that drew it last
  // (a renderer's count), so that a change of filter between two draws of
  // one frame can wait for the first to be done.
  struct Sampling {
    bool nearest = false;
    std::uint64_t frame = 0;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // native size, in canvas units
    int height = 0;
    int pixelWidth = 0;  // the picture's size in pixels (its texture's, but for the bands)
    int pixelHeight = 0;
    bool placeholder = false;
    // Every pixel is fully opaque, so that at full opacity the picture may
    // be copied instead of blended and hides whatever lies under it.
    bool opaque = false;
    Sampling* sampling = nullptr;  // none for the placeholder
    Bands bands;                   // the runs the texture holds a tile of
    // The part of the picture (in its pixels) the texture holds: all of it
    // but for a picture kept cropped at rest.
    SDL_Rect part{};
    bool cropped() const {
      return part.x != 0 || part.y != 0 || part.w != pixelWidth || part.h != pixelHeight;
    }
  };

  PictureCache(SDL_Renderer* renderer, std::string dir);

  // `density`: output pixels per canvas unit, for SVG pictures.
  Picture get(std::string_view name, float density);
  // The picture with all of it in its texture, drawn again whole if it was
  // kept cropped.
  Picture whole(std::string_view name, float density);
  // The frame showed `part` of the picture (in its pixels); the parts of
  // one frame add up.
  void shown(std::string_view name, const SDL_Rect& part);
  // The picture if it is loaded, without loading it or counting it as
  // drawn this frame (no texture when it is not loaded).
  Picture peek(std::string_view name);
  // A frame begins: what it asks for counts as in use.
  void beginFrame() { ++frame_; }
  // Forgets the pictures the last frame did not ask for (those of screens
  // that closed), so what they hold goes back, and the vector pictures
  // drawn at another density than `density` (the output's since a resize),
  // so that they are drawn again at the new one when next asked for.
  // A large picture of which the last frame showed only a part keeps only
  // that part from then on. Returns how many pictures went or were cut.
  std::size_t releaseUnused(float density);
  void clear() { pictures_.clear(); }
  std::size_t size() const { return pictures_.size(); }
  // The bytes of the textures held (4 a pixel).
  std::size_t bytes() const;

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool opaque = false;
    bool vector = false;
    Bands bands;
    float density = 1.0f;  // the output's, when it was drawn
    Sampling sampling;
    std::uint64_t lastUsed = 0;
    SDL_Rect part{};   // what the texture holds
    SDL_Rect shown{};  // what the frame `shownFrame` showed of it
    std::uint64_t shownFrame = 0;
    SurfacePtr surface;  // the whole picture's pixels, of one cut before, until the next rest
  };
  // `part`: only that part of the picture goes into the texture. `keep`:
  // the whole picture's pixels stay in the entry.
  Entry load(std::string_view name, float density, const SDL_Rect* part = nullptr,
             bool keep = false) const;
  // Keeps only what the last frame showed of a large picture; whether it
  // did.
  bool crop(const std::string& name, Entry& entry);
  Entry& entry(std::string_view name, float density);
  Picture pictureOf(Entry& entry);
  SDL_Texture* placeholder();

  SDL_Renderer* renderer_;
  std::string dir_;
  std::map<std::string, Entry, std::less<>> pictures_;
  std::set<std::string, std::less<>> cutBefore_;  // pictures kept cut at a rest
  TexturePtr placeholder_;
  std::uint64_t frame_ = 0;
};

}  // namespace castaway::engine
