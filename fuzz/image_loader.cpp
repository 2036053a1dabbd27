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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageInfo info = ProbeImage(data, size);
  if (!(info.width >= 0) || !(info.height >= 0) || std::isinf(info.width) || std::isinf(info.height))
    __builtin_trap();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return 0;
  SDL_Surface* surf = info.kind == ImageKind::Svg ? IMG_LoadSizedSVG_RW(rw, 48, 48) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (surf) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba) SDL_FreeSurface(rgba);
    SDL_FreeSurface(surf);
  }
  return 0;
}
