#include "engine/render/Sprite.h"

#include <atomic>

#include "engine/render/MediaLog.h"

namespace {
std::atomic<uint32_t> gNextSpriteId{1};
}

Sprite::Sprite() : id_(gNextSpriteId++) {}

std::unique_ptr<Sprite> Sprite::FromBytes(std::string_view name, std::vector<uint8_t> bytes) {
  auto s = std::make_unique<Sprite>();
  s->name = std::string(name);
  ImageInfo info = ProbeImage(bytes.data(), bytes.size());
  s->kind = info.kind;
  s->bytes = std::move(bytes);
  if ((info.kind == ImageKind::Svg || info.kind == ImageKind::Png) && info.width > 0 && info.height > 0) {
    s->width = info.width;
    s->height = info.height;
  } else {
    s->valid = false;
    hoist::media::LogErrorOnce("image:" + s->name, "image " + s->name + " is not a readable SVG or PNG: drawn as a placeholder");
  }
  return s;
}

std::unique_ptr<Sprite> Sprite::Blank(float width, float height) {
  auto s = std::make_unique<Sprite>();
  s->name = "<blank>";
  s->kind = ImageKind::Blank;
  s->width = width;
  s->height = height;
  return s;
}
