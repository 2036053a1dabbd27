// libFuzzer entry: any bytes taken for a sprite (the boundary where our code hands a picture to SDL2_image)
// are probed for their kind and size without reading past the end, then rasterised the way the texture
// cache does it: an SVG at a drawn size, anything else through the generic loader. A picture that does not
// decode gives no surface (the game then draws its placeholder); nothing may crash or read out of bounds.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/ImageInfo.h"

// SDL keeps its error message in a buffer made on the first error; make it before the inputs run, so the
// leak check does not take that one-time buffer for a leak of an input.
static void Rasterise(const uint8_t* data, size_t size);

// The SVG parser inside SDL2_image (Debian 2.6.3) loses a few bytes on some malformed files; that is the
// library's, not ours, and this target looks for crashes and bad reads at our boundary.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:libSDL2_image-2.0.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One warm-up picture makes SDL's one-time caches (pixel formats, the error buffer) before the inputs run.
  static const char kWarmUp[] =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>";
  Rasterise(reinterpret_cast<const uint8_t*>(kWarmUp), sizeof(kWarmUp) - 1);
  SDL_SetError("ready");
  SDL_ClearError();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rasterise(data, size);
  return 0;
}

static void Rasterise(const uint8_t* data, size_t size) {
  ImageInfo info = ProbeImage(data, size);
  if (!(info.width >= 0) || !(info.height >= 0) || std::isinf(info.width) || std::isinf(info.height))
    __builtin_trap();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return;
  SDL_Surface* surf = info.kind == ImageKind::Svg ? IMG_LoadSizedSVG_RW(rw, 48, 48) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (surf) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba) SDL_FreeSurface(rgba);
    SDL_FreeSurface(surf);
  }
}
