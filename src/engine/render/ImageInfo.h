#pragma once
// What the media layer can tell about an image file from its bytes alone, before rasterising it.
#include <cstddef>
#include <cstdint>

enum class ImageKind { Unknown, Svg, Png, Other, Blank };  // Blank: a flat white picture made in code

struct ImageInfo {
  ImageKind kind = ImageKind::Unknown;
  float width = 0;   // natural size in pixels; 0 when it cannot be told
  float height = 0;
};

// Reads the kind and natural size: PNG from its header, SVG from the root element's width/height or viewBox.
// Never reads past `size`.
ImageInfo ProbeImage(const uint8_t* bytes, size_t size);
