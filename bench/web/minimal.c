// The smallest SDL program in the browser, the yardstick of tools/bench/web.sh: a window and a renderer
// made as the game makes them (high-DPI, resizable: the page's canvas size times its pixel ratio), cleared
// and presented once per display refresh, nothing else.
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static int frames;

static void Frame(void) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 42, 31, 61, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  ++frames;
}

// Frames presented so far, for the bench.
EMSCRIPTEN_KEEPALIVE int minimal_frames(void) { return frames; }

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    emscripten_log(EM_LOG_ERROR, "minimal: SDL_Init: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) {
    emscripten_log(EM_LOG_ERROR, "minimal: no renderer: %s", SDL_GetError());
    return 1;
  }
  // 0 frames per second: one call per display refresh (requestAnimationFrame), as the game's page.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
