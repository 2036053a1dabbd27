// libFuzzer entry: any bytes taken for a sprite go the way the game takes them: Sprite::FromBytes tells the
// kind and size from the bytes (refusing broken files and pictures above the pixel cap), then the texture
// cache's rasteriser (RasterisePicture, also used by its worker thread) turns a taken sprite into pixels by
// its own kind (an SVG at a drawn size, a PNG at its own).
// A picture that does not decode gives no surface (the game then draws its placeholder); nothing may crash,
// read out of bounds or take more than the cap's worth of memory.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/RasterWorker.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/Sprite.h"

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
  auto sprite = Sprite::FromBytes("fuzz", std::vector<uint8_t>(data, data + size));
  if (!(sprite->width >= 0) || !(sprite->height >= 0) || std::isinf(sprite->width) || std::isinf(sprite->height))
    __builtin_trap();
  if (!sprite->valid) return;
  const bool svg = sprite->kind == ImageKind::Svg;
  std::string error;
  SDL_Surface* rgba = hoist::backend::RasterisePicture(sprite->bytes, svg, svg ? 48 : 0, svg ? 48 : 0, &error);
  if (rgba) {
    if (static_cast<long long>(rgba->w) * rgba->h > kMaxImagePixels) __builtin_trap();
    SDL_FreeSurface(rgba);
  }
}
