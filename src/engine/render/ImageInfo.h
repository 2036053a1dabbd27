#pragma once
// What the media layer can tell about an image file from its bytes alone, before rasterising it.
#include <cstddef>
#include <cstdint>
#include <string>

enum class ImageKind { Unknown, Svg, Png, Other, Blank };  // Blank: a flat white picture made in code

struct ImageInfo {
  ImageKind kind = ImageKind::Unknown;
  float width = 0;   // natural size in pixels; 0 when it cannot be told
  float height = 0;
};

// The most pixels a picture may have (4096 x 4096, 64 MB as RGBA). A PNG declaring more is refused from its
// header before it is decoded; a phone would stop the game long before such a picture was in memory.
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

// "" when the PNG header of `bytes` declares at most kMaxImagePixels, else what is wrong ("declares
// 60000x60000 pixels, more than the 16777216 allowed"). A header that cannot be read is a problem too.
std::string PixelCapProblem(const uint8_t* bytes, size_t size);

// Reads the kind and natural size: PNG from its header, SVG from the root element's width/height or viewBox.
// Never reads past `size`.
ImageInfo ProbeImage(const uint8_t* bytes, size_t size);
