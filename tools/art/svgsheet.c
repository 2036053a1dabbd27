/* Contact sheet for our SVG sprites, rasterised the way the game does it
 * (SDL2_image's built-in nanosvg through IMG_LoadSizedSVG_RW).
 *
 *   svgsheet OUT.png CELL COLS [-bg light|dark|checker] [-fit] FILE.svg...
 *
 * Each sprite is drawn at its own size (viewBox px) unless -fit scales it to
 * fill the cell; sprites larger than the cell are always scaled down.
 * Build: cc -O2 -o /tmp/svgsheet tools/art/svgsheet.c $(pkg-config --cflags --libs SDL2_image sdl2)
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Surface *load(const char *path, int cell, int fit) {
  SDL_RWops *rw = SDL_RWFromFile(path, "rb");
  if (!rw) return NULL;
  SDL_Surface *s = IMG_LoadSizedSVG_RW(rw, 0, 0);
  if (!s) { SDL_RWclose(rw); return NULL; }
  int w = s->w, h = s->h;
  if (fit || w > cell || h > cell) {
    SDL_FreeSurface(s);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (w >= h) s = IMG_LoadSizedSVG_RW(rw, cell, 0);
    else s = IMG_LoadSizedSVG_RW(rw, 0, cell);
  }
  SDL_RWclose(rw);
  return s;
}

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: svgsheet OUT.png CELL COLS [-bg light|dark|checker] [-fit] FILE.svg...\n");
    return 2;
  }
  const char *out = argv[1];
  int cell = atoi(argv[2]), cols = atoi(argv[3]);
  int first = 4, fit = 0;
  const char *bg = "checker";
  while (first < argc && argv[first][0] == '-') {
    if (!strcmp(argv[first], "-bg") && first + 1 < argc) { bg = argv[first + 1]; first += 2; }
    else if (!strcmp(argv[first], "-fit")) { fit = 1; first += 1; }
    else break;
  }
  int n = argc - first;
  if (n <= 0 || cell <= 0 || cols <= 0) return 2;
  int rows = (n + cols - 1) / cols;
  int pad = 8;
  SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * (cell + pad) + pad,
                                                      rows * (cell + pad) + pad, 32, SDL_PIXELFORMAT_RGBA32);
  Uint32 c1, c2;
  if (!strcmp(bg, "dark")) { c1 = SDL_MapRGB(sheet->format, 40, 36, 60); c2 = SDL_MapRGB(sheet->format, 48, 44, 70); }
  else if (!strcmp(bg, "light")) { c1 = SDL_MapRGB(sheet->format, 236, 240, 250); c2 = SDL_MapRGB(sheet->format, 226, 232, 246); }
  else { c1 = SDL_MapRGB(sheet->format, 150, 150, 160); c2 = SDL_MapRGB(sheet->format, 180, 180, 190); }
  for (int y = 0; y < sheet->h; y += 16)
    for (int x = 0; x < sheet->w; x += 16) {
      SDL_Rect r = {x, y, 16, 16};
      SDL_FillRect(sheet, &r, ((x / 16 + y / 16) & 1) ? c1 : c2);
    }
  int failed = 0;
  for (int i = 0; i < n; ++i) {
    const char *path = argv[first + i];
    SDL_Surface *s = load(path, cell, fit);
    int cx = pad + (i % cols) * (cell + pad), cy = pad + (i / cols) * (cell + pad);
    SDL_Rect frame = {cx, cy, cell, 1};
    SDL_FillRect(sheet, &frame, SDL_MapRGB(sheet->format, 255, 0, 128));
    if (!s) { fprintf(stderr, "svgsheet: cannot rasterise %s: %s\n", path, IMG_GetError()); failed = 1; continue; }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_Rect dst = {cx + (cell - s->w) / 2, cy + (cell - s->h) / 2, s->w, s->h};
    SDL_BlitSurface(s, NULL, sheet, &dst);
    printf("%-60s %dx%d\n", path, s->w, s->h);
    SDL_FreeSurface(s);
  }
  if (IMG_SavePNG(sheet, out) != 0) { fprintf(stderr, "svgsheet: %s\n", IMG_GetError()); return 1; }
  SDL_FreeSurface(sheet);
  return failed;
}
