// The bound for a still screen: a window showing one picture and one line
// of text, then nothing but waiting for events (redrawing when exposed).
// Prints "first frame" as the first frame is drawn.
//
//   castaway_bare_still PICTURE FONT
#include "bare_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: castaway_bare_still PICTURE FONT\n");
    return 2;
  }
  bare::Window w;
  if (!w.open("bare still", argv[1], argv[2])) return 1;
  std::puts("first frame");
  std::fflush(stdout);
  w.drawStill();
  SDL_RenderPresent(w.renderer);
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      w.drawStill();
      SDL_RenderPresent(w.renderer);
    }
  }
  SDL_Quit();
  return 0;
}
