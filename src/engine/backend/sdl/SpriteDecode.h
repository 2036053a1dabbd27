#pragma once
// Turning a sprite's bytes into pixels, the one place that hands pictures to SDL2_image. A sprite is a PNG
// or an SVG, told apart when its bytes are read (ImageInfo); each is decoded by its own loader, never by
// SDL2_image's guessing of the format, so the other loaders (XCF, TGA, ...) never see a sprite's bytes. A PNG
// that declares more than kMaxImagePixels is refused from its header, before anything is decoded.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/ImageInfo.h"

namespace hoist::backend {

// The surface of the picture (SVG rasterised at w x h, PNG at its own size), or nullptr with `error` set.
// The caller frees the surface.
SDL_Surface* DecodeSprite(const uint8_t* bytes, size_t size, ImageKind kind, int w, int h, std::string& error);

}  // namespace hoist::backend
