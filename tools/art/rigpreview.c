/* Assembles a figure rig from its part SVGs, the way the stage places them, and draws every skin side by
 * side in a few poses. Rasterises with SDL2_image's nanosvg, like the game.
 *
 *   rigpreview OUT.png DIR NAME [NAME...]     e.g. rigpreview /tmp/rig.png assets/sprites/figures muscle bao bolt
 *
 * Joint layout (figure space, pixels, x right, y up, origin at the feet centre) as documented in docs/art.md:
 * body centre (0,160), neck (0,244), right shoulder (-80,220), left shoulder (80,220); head and arm sprites
 * rotate about their own centre.
 * Build: cc -O2 -o /tmp/rigpreview tools/art/rigpreview.c $(pkg-config --cflags --libs SDL2_image sdl2)
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>

static const float kSkinScale[5] = {1.0f, 1.12f, 1.26f, 1.42f, 1.6f};
static const float kDraw = 0.5f; /* preview scale */

static SDL_Texture *load(SDL_Renderer *r, const char *dir, const char *name, int k, const char *part, float s, int *w, int *h) {
  char path[512];
  snprintf(path, sizeof path, "%s/%s_%d_%s.svg", dir, name, k, part);
  SDL_RWops *rw = SDL_RWFromFile(path, "rb");
  if (!rw) { fprintf(stderr, "missing %s\n", path); return NULL; }
  SDL_Surface *n = IMG_LoadSizedSVG_RW(rw, 0, 0);
  int nw = n ? n->w : 0;
  if (n) SDL_FreeSurface(n);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface *surf = IMG_LoadSizedSVG_RW(rw, (int)(nw * s + 0.5f), 0);
  SDL_RWclose(rw);
  if (!surf) return NULL;
  *w = surf->w; *h = surf->h;
  SDL_Texture *t = SDL_CreateTextureFromSurface(r, surf);
  SDL_FreeSurface(surf);
  return t;
}

/* draw a part whose centre sits at figure point (fx, fy) (y up) rotated by deg (counter-clockwise) */
static void put(SDL_Renderer *r, SDL_Texture *t, int w, int h, float ox, float oy, float s, float fx, float fy, float deg) {
  if (!t) return;
  SDL_Rect d = {(int)(ox + fx * s - w / 2.0f), (int)(oy - fy * s - h / 2.0f), w, h};
  SDL_RenderCopyEx(r, t, NULL, &d, -deg, NULL, SDL_FLIP_NONE);
}

int main(int argc, char **argv) {
  if (argc < 4) { fprintf(stderr, "usage: rigpreview OUT.png DIR NAME...\n"); return 2; }
  const char *dir = argv[2];
  int names = argc - 3;
  const char *faces[3] = {"head_default", "head_hard", "head_fail"};
  /* poses: arm rotation right/left (deg, ccw positive, 0 = hanging down) */
  const float poses[3][2] = {{0, 0}, {-150, 150}, {-35, 35}};
  int cellW = 300, cellH = 560;
  int W = 5 * cellW, H = names * 3 * cellH;
  SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer *r = SDL_CreateSoftwareRenderer(sheet);
  SDL_SetRenderDrawColor(r, 120, 190, 255, 255);
  SDL_RenderClear(r);
  for (int n = 0; n < names; ++n)
    for (int p = 0; p < 3; ++p) {
      SDL_SetRenderDrawColor(r, 255, 200, 120, 255);
      SDL_Rect floor = {0, (n * 3 + p) * cellH + cellH - 40, W, 4};
      SDL_RenderFillRect(r, &floor);
      for (int k = 0; k < 5; ++k) {
        float s = kSkinScale[k] * kDraw;
        float ox = k * cellW + cellW / 2.0f, oy = (n * 3 + p) * cellH + cellH - 40;
        int bw, bh, hw, hh, aw, ah, lw, lh;
        SDL_Texture *body = load(r, dir, argv[3 + n], k, "body", s, &bw, &bh);
        SDL_Texture *head = load(r, dir, argv[3 + n], k, faces[p], s, &hw, &hh);
        SDL_Texture *ar = load(r, dir, argv[3 + n], k, "arm_r", s, &aw, &ah);
        SDL_Texture *al = load(r, dir, argv[3 + n], k, "arm_l", s, &lw, &lh);
        put(r, body, bw, bh, ox, oy, s, 0, 160, 0);
        put(r, head, hw, hh, ox, oy, s, 0, 244, 0);
        put(r, ar, aw, ah, ox, oy, s, -80, 220, poses[p][0]);
        put(r, al, lw, lh, ox, oy, s, 80, 220, poses[p][1]);
        SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
        SDL_Rect bp = {(int)(ox - 3), (int)(oy - 170 * s - 3), 6, 6}; /* body_pos */
        SDL_RenderFillRect(r, &bp);
        SDL_DestroyTexture(body); SDL_DestroyTexture(head); SDL_DestroyTexture(ar); SDL_DestroyTexture(al);
      }
    }
  SDL_RenderPresent(r);
  IMG_SavePNG(sheet, argv[1]);
  return 0;
}
