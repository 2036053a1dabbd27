/*
 * Builds sprites from file bytes and shares loaded ones through the engine's asset cache.
 * LoadAsset resolves the path, reads the file and hands the bytes to FromBytes, which probes the
 * header and either takes over the natural size or marks the sprite as not valid. A null result
 * means the path did not resolve; a file that is found but broken still gives a sprite.
 */
#include "engine/render/Sprite.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include "engine/render/MediaLog.h"

namespace {
std::atomic<uint32_t> gNextSpriteId{1};
}

// The atomic counter gives sprites made on different threads different ids.
Sprite::Sprite() : id_(gNextSpriteId++) {}

std::unique_ptr<Sprite> Sprite::FromBytes(std::string_view name, std::vector<uint8_t> bytes) {
  auto s = std::make_unique<Sprite>();
  s->name = std::string(name);
  // Probe before the move below empties the parameter; later checks read the sprite's own copy.
  ImageInfo info = ProbeImage(bytes.data(), bytes.size());
  s->kind = info.kind;
  s->bytes = std::move(bytes);
  // The SVG rasteriser reads a cut-off file without complaint and draws part of it or nothing: a file
  // without its closing tag is treated as broken.
  bool complete = true;
  if (info.kind == ImageKind::Svg) {
    std::string_view text(reinterpret_cast<const char*>(s->bytes.data()), s->bytes.size());
    complete = text.find("</svg>") != std::string_view::npos;
  }
  // A picture above the pixel cap is refused here, from its header: decoding it would take gigabytes.
  const std::string tooBig = info.kind == ImageKind::Png ? PixelCapProblem(s->bytes.data(), s->bytes.size()) : "";
  // Tested first so the log names the real cause: a 5000 x 5000 PNG has 25000000 pixels against
  // 16777216 allowed. A refused sprite keeps its default 100 x 100 size.
  if (!tooBig.empty()) {
    s->valid = false;
    hoist::media::LogErrorOnce("image:" + s->name, "image " + s->name + " " + tooBig + ": drawn as a placeholder");
  } else if ((info.kind == ImageKind::Svg || info.kind == ImageKind::Png) && info.width > 0 && info.height > 0 && complete) {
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

Sprite* Sprite::Load(std::string_view resourcePath) {
  std::string problem;
  return LoadAsset(std::string(resourcePath), problem);
}

Sprite* Sprite::LoadAsset(const std::string& path, std::string& problem) {
  auto resolved = Resources::Resolve(path);
  if (!resolved) {
    problem = "missing sprite '" + path + "'";
    return nullptr;
  }
  return Engine::Current()->assets().GetOrMake<Sprite>(
      resolved->string(),
      [&] {
        auto bytes = Resources::LoadBytes(path);
        // A failed read becomes empty bytes, which FromBytes turns into the placeholder.
        return FromBytes(path, bytes ? std::move(*bytes) : std::vector<uint8_t>{});
      },
      /*keepFailure=*/true);
}
