// castaway-icongen: renders one of the game's SVG icons to a square PNG.
//
//   castaway-icongen ICON.svg SIZE OUT.png
//
// The icon is drawn by the same rasteriser the game draws its pictures with
// (nanosvg inside SDL2_image), so the desktop and web icons look exactly as
// the art does in the game, and the art rules of docs/art.md hold for them.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kMaxSize = 4096;

int usage() {
  std::fputs("usage: castaway-icongen ICON.svg SIZE OUT.png   (SIZE 1 to 4096 pixels)\n", stderr);
  return 2;
}

bool parseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc{} && end == text.data() + text.size() && size >= 1 && size <= kMaxSize;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 4 || !parseSize(argv[2], size)) return usage();
  const char* input = argv[1];
  const char* output = argv[3];

  SDL_RWops* rw = SDL_RWFromFile(input, "rb");
  if (rw == nullptr) {
    std::fprintf(stderr, "castaway-icongen: cannot open %s: %s\n", input, SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (surface == nullptr) {
    std::fprintf(stderr, "castaway-icongen: %s is not a readable SVG: %s\n", input, IMG_GetError());
    return 1;
  }
  // A picture that is not square would be drawn smaller than asked on one
  // side; an icon must fill the size it is listed under.
  if (surface->w != size || surface->h != size) {
    std::fprintf(stderr, "castaway-icongen: %s is not square (drawn %dx%d for %d)\n", input,
                 surface->w, surface->h, size);
    SDL_FreeSurface(surface);
    return 1;
  }
  const int saved = IMG_SavePNG(surface, output);
  SDL_FreeSurface(surface);
  if (saved != 0) {
    std::fprintf(stderr, "castaway-icongen: cannot write %s: %s\n", output, IMG_GetError());
    return 1;
  }
  return 0;
}
