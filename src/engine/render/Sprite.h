#pragma once
// A picture: the bytes of an SVG (or PNG) file, rasterised by the renderer at the size it is drawn at.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/ImageInfo.h"

class Sprite {
public:
  std::string name;               // resource path it came from ("sprites/coin.svg")
  std::vector<uint8_t> bytes;     // the file, kept to rasterise at any drawn size
  ImageKind kind = ImageKind::Unknown;
  float width = 100;              // natural size in pixels
  float height = 100;
  float pixelsPerUnit = 100;      // world units = pixels / pixelsPerUnit
  float pivotX = 0.5f;            // 0..1 from the left
  float pivotY = 0.5f;            // 0..1 from the bottom
  // False for the magenta stand-in of a file that is missing its size or does not decode; set by the
  // renderer too when rasterising fails.
  mutable bool valid = true;

  uint32_t id() const { return id_; }
  float worldWidth() const { return width / pixelsPerUnit; }
  float worldHeight() const { return height / pixelsPerUnit; }

  // A sprite from file bytes. Bad bytes give the stand-in (valid == false) and one log line naming `name`.
  static std::unique_ptr<Sprite> FromBytes(std::string_view name, std::vector<uint8_t> bytes);
  // A flat white sprite of the given pixel size (UI panels without a picture use it).
  static std::unique_ptr<Sprite> Blank(float width, float height);
  // The sprite at a resource path, loaded once per process; nullptr when the file does not exist.
  static Sprite* Load(std::string_view resourcePath);
  // Scene files name sprites by resource path ("sprites/coin.svg").
  static Sprite* LoadAsset(const std::string& path, std::string& problem);
  const std::string& assetPath() const { return name; }

  Sprite();

private:
  uint32_t id_;
};

HOIST_ASSET_FIELD_KIND(Sprite)
