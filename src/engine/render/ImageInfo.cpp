/*
 * Works out an image's kind and natural size from its raw bytes, without decoding any pixels.
 * ProbeImage tests for the PNG signature first and reads the size at fixed header offsets; other
 * bytes are searched as text for an svg tag, whose attributes are cut out by Attribute and turned
 * into pixels by Length. A length of 0 means unknown throughout, which is what sends an SVG on to
 * its viewBox. PixelCapProblem does not test the signature, so its caller must already know the
 * bytes are a PNG.
 */
#include "engine/render/ImageInfo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    // The name must follow white space, so a search for width passes over stroke-width.
    bool startOk = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t p = pos + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (startOk && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        char q = tag[p];
        size_t end = tag.find(q, p + 1);
        if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
      }
      return {};
    }
    pos = p;
  }
  return {};
}

// A length in pixels ("48", "48px", "48.5"); percentages and other units give 0.
float Length(std::string_view s) {
  // strtof needs a terminated string, and a view into the tag has no terminator of its own.
  std::string str(s);
  char* end = nullptr;
  float v = std::strtof(str.c_str(), &end);
  if (end == str.c_str()) return 0;
  std::string_view unit(end);
  if (!unit.empty() && unit != "px") return 0;
  // NaN fails the first test and infinity the second, so both give 0.
  return v > 0 && v < 100000 ? v : 0;
}

}  // namespace

std::string PixelCapProblem(const uint8_t* bytes, size_t size) {
  // Width and height are four bytes each at offsets 16 and 20, so the last index read is 23.
  if (!bytes || size < 24) return "the PNG header is cut short";
  auto be = [&](size_t o) {
    return (uint32_t(bytes[o]) << 24) | (uint32_t(bytes[o + 1]) << 16) | (uint32_t(bytes[o + 2]) << 8) | bytes[o + 3];
  };
  const uint32_t w = be(16), h = be(20);
  if (w == 0 || h == 0) return "the PNG header declares no pixels";
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 and pass the cap.
  if (static_cast<unsigned long long>(w) * h > static_cast<unsigned long long>(kMaxImagePixels))
    return "declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
           std::to_string(kMaxImagePixels) + " allowed";
  return {};
}

ImageInfo ProbeImage(const uint8_t* bytes, size_t size) {
  ImageInfo info;
  if (bytes == nullptr || size == 0) return info;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) {
    info.kind = ImageKind::Png;
    if (size >= 24) {
      auto be = [&](size_t o) {
        return (uint32_t(bytes[o]) << 24) | (uint32_t(bytes[o + 1]) << 16) | (uint32_t(bytes[o + 2]) << 8) | bytes[o + 3];
      };
      uint32_t w = be(16), h = be(20);
      if (w > 0 && h > 0 && w < 65536 && h < 65536) {
        info.width = static_cast<float>(w);
        info.height = static_cast<float>(h);
      }
    }
    return info;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  size_t svg = text.find("<svg");
  if (svg == std::string_view::npos) {
    info.kind = ImageKind::Other;
    return info;
  }
  info.kind = ImageKind::Svg;
  size_t close = text.find('>', svg);
  std::string_view tag = text.substr(svg, close == std::string_view::npos ? std::string_view::npos : close - svg);
  float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
  if (w <= 0 || h <= 0) {
    std::string vb(Attribute(tag, "viewBox"));
    float x = 0, y = 0, vw = 0, vh = 0;
    // %f skips white space but stops at a comma, so "0,0,200,100" is spaced out first.
    for (char& c : vb) {
      if (c == ',') c = ' ';
    }
    if (!vb.empty() && std::sscanf(vb.c_str(), "%f %f %f %f", &x, &y, &vw, &vh) == 4 && vw > 0 && vh > 0 &&
        vw < 100000 && vh < 100000) {
      if (w <= 0 && h <= 0) {
        w = vw;
        h = vh;
      } else if (w <= 0) {
        // With one side known the viewBox only supplies the ratio: height 50 and a 200 x 100 box
        // give width 50 * 200 / 100 = 100.
        w = h * vw / vh;
      } else {
        h = w * vh / vw;
      }
    }
  }
  if (w > 0 && h > 0) {
    info.width = w;
    info.height = h;
  }
  return info;
}
