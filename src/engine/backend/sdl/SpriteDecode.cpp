/*
 * Refuses missing, oversized or unsupported pictures before any decoder runs, then reads the bytes
 * through an in-memory stream with the loader for their kind.
 */
#include "engine/backend/sdl/SpriteDecode.h"

#include <SDL_image.h>

#include <limits>

namespace hoist::backend {

SDL_Surface* DecodeSprite(const uint8_t* bytes, size_t size, ImageKind kind, int w, int h, std::string& error) {
  // SDL takes the length as an int, so a larger size could not be passed on.
  if (!bytes || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "no bytes";
    return nullptr;
  }
  if (kind != ImageKind::Png && kind != ImageKind::Svg) {
    error = "not a PNG or SVG picture";
    return nullptr;
  }
  if (kind == ImageKind::Png) {
    std::string tooBig = PixelCapProblem(bytes, size);
    if (!tooBig.empty()) {
      error = tooBig;
      return nullptr;
    }
  } else if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxImagePixels) {
    // Only an SVG is checked against w and h; its area is computed in long long so that it cannot
    // wrap.
    error = "raster size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* surf = kind == ImageKind::Svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadPNG_RW(rw);
  // The loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!surf) {
    error = IMG_GetError();
    if (error.empty()) error = "the decoder gave no picture";
  }
  return surf;
}

}  // namespace hoist::backend
