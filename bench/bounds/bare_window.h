#pragma once

// What the two bare SDL programs share: a window of the game's size with a
// renderer made as the game makes its own, one picture and one line of text
// loaded as textures. They are the bounds the game is measured against
// (castaway_bounds): the least any SDL program drawing the same needs.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>

namespace bare {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* text = nullptr;
  SDL_Rect textRect{};
  int width = 540;
  int height = 960;

  // picture: an image file; font: a font file. False, saying why, on failure.
  bool open(const char* title, const char* picturePath, const char* fontPath) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return fail("SDL");
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return fail("window");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return fail("renderer");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    picture = IMG_LoadTexture(renderer, picturePath);
    if (picture == nullptr) return fail("picture");
    TTF_Font* font = TTF_OpenFont(fontPath, 32);
    if (font == nullptr) return fail("font");
    SDL_Surface* line =
        TTF_RenderUTF8_Blended(font, "Castaway: a line of text", {255, 255, 255, 255});
    TTF_CloseFont(font);
    if (line == nullptr) return fail("text");
    text = SDL_CreateTextureFromSurface(renderer, line);
    textRect = {40, 80, line->w, line->h};
    SDL_FreeSurface(line);
    return text != nullptr || fail("text texture");
  }

  void drawStill() {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderCopy(renderer, text, nullptr, &textRect);
  }

  static bool fail(const char* what) {
    std::fprintf(stderr, "bare: cannot make the %s: %s\n", what, SDL_GetError());
    return false;
  }
};

}  // namespace bare
