#include "engine/backend/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SpriteDecode.h"
#include "engine/render/MediaLog.h"
#include "engine/render/Sprite.h"

namespace hoist::backend {

namespace {
constexpr int kMaxSide = 4096;
}

// Raster size of an SVG for a drawn size: the larger side on the step ladder, the other keeping the aspect.
static void RasterSize(const Sprite& sprite, float drawnWidth, float drawnHeight, int& w, int& h) {
  w = h = 0;  // PNG: its own size
  if (sprite.kind != ImageKind::Svg) return;
  float dw = std::fabs(drawnWidth), dh = std::fabs(drawnHeight);
  if (!(dw > 0) || !(dh > 0)) {
    dw = sprite.width;
    dh = sprite.height;
  }
  if (dw >= dh) {
    w = TextureCache::StepFor(dw);
    h = std::clamp(static_cast<int>(std::lround(w * dh / dw)), 1, kMaxSide);
  } else {
    h = TextureCache::StepFor(dh);
    w = std::clamp(static_cast<int>(std::lround(h * dw / dh)), 1, kMaxSide);
  }
}

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
  if (white_) SDL_DestroyTexture(white_);
  if (magenta_) SDL_DestroyTexture(magenta_);
}

int TextureCache::StepFor(float pixels) {
  if (!(pixels > 1)) return 1;
  if (pixels >= kMaxSide) return kMaxSide;
  // 8, 9, 11, 13, ... : each step is the previous × 2^(1/4), rounded up.
  float k = std::ceil(std::log2(pixels) * 4.f - 1e-4f) / 4.f;
  int s = static_cast<int>(std::ceil(std::exp2(k) - 1e-3f));
  return std::clamp(s, 1, kMaxSide);
}

SDL_Texture* TextureCache::Solid(uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++created_;
  }
  return t;
}

SDL_Texture* TextureCache::White() {
  if (!white_) white_ = Solid(255, 255, 255);
  return white_;
}

SDL_Texture* TextureCache::Magenta() {
  if (!magenta_) magenta_ = Solid(255, 0, 255);
  return magenta_;
}

SDL_Texture* TextureCache::Make(const Sprite& sprite, int w, int h, bool silhouette) {
  std::string error;
  SDL_Surface* surf = DecodeSprite(sprite.bytes.data(), sprite.bytes.size(), sprite.kind, w, h, error);
  if (!surf) {
    media::LogErrorOnce("raster:" + sprite.name,
                        "image " + sprite.name + " does not decode (" + error + "): drawn as a placeholder");
    sprite.valid = false;
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  if (!rgba) return nullptr;
  if (silhouette) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      }
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, rgba);
  SDL_FreeSurface(rgba);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++created_;
  }
  return t;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, float drawnWidth, float drawnHeight) {
  if (sprite.kind == ImageKind::Blank) return White();
  if (!sprite.valid || sprite.bytes.empty()) return Magenta();
  int w, h;
  RasterSize(sprite, drawnWidth, drawnHeight, w, h);
  uint64_t key = (static_cast<uint64_t>(sprite.id()) << 32) | (static_cast<uint64_t>(w & 0xFFFF) << 16) | (h & 0xFFFF);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Texture* t = Make(sprite, w, h, false);
  if (!t) return Magenta();
  textures_[key] = t;
  return t;
}

SDL_Texture* TextureCache::Silhouette(const Sprite& sprite, float drawnWidth, float drawnHeight) {
  if (sprite.kind == ImageKind::Blank) return White();
  if (!sprite.valid || sprite.bytes.empty()) return White();
  int w, h;
  RasterSize(sprite, drawnWidth, drawnHeight, w, h);
  uint64_t key = (static_cast<uint64_t>(sprite.id()) << 32) | (1ull << 31) | (static_cast<uint64_t>(w & 0x7FFF) << 16) | (h & 0xFFFF);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Texture* t = Make(sprite, w, h, true);
  if (!t) return White();
  textures_[key] = t;
  return t;
}

}  // namespace hoist::backend
