// The bound for a moving screen: a window redrawing a full-screen picture
// and a moving rectangle at 60 frames a second for SECONDS, then printing
// "frames N" and quitting. Prints "first frame" as the first frame is drawn.
//
//   castaway_bare_moving PICTURE FONT SECONDS
#include <cstdlib>

#include "bare_window.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: castaway_bare_moving PICTURE FONT SECONDS\n");
    return 2;
  }
  bare::Window w;
  if (!w.open("bare moving", argv[1], argv[2])) return 1;
  const double seconds = std::atof(argv[3]);
  const Uint64 rate = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 frameTicks = rate / 60;
  std::puts("first frame");
  std::fflush(stdout);
  long frames = 0;
  for (Uint64 next = start;; next += frameTicks) {
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) {
      if (e.type == SDL_QUIT) return 0;
    }
    const double t = static_cast<double>(SDL_GetPerformanceCounter() - start) / rate;
    if (t >= seconds) break;
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.picture, nullptr, nullptr);
    const SDL_Rect box{static_cast<int>(t * 200.0) % (w.width - 100), w.height / 2, 100, 100};
    SDL_SetRenderDrawColor(w.renderer, 240, 200, 80, 255);
    SDL_RenderFillRect(w.renderer, &box);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderPresent(w.renderer);
    ++frames;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next + frameTicks > now)
      SDL_Delay(static_cast<Uint32>((next + frameTicks - now) * 1000 / rate));
  }
  std::printf("frames %ld\n", frames);
  std::fflush(stdout);
  SDL_Quit();
  return 0;
}
