#include "engine/backend/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/MediaLog.h"
#include "engine/render/Sprite.h"

namespace hoist::backend {

namespace {
constexpr int kMaxSide = 4096;
constexpr uint64_t kSilhouetteBit = 1ull << 31;

void Whiten(SDL_Surface* rgba) {
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
  }
  SDL_UnlockSurface(rgba);
}
// The inked box (alpha above 0) and an opaque box (alpha 255 throughout) of an RGBA32 surface. The opaque
// box starts as the whole picture and loses its edge rows and columns while they hold a pixel that is not
// opaque; a picture with a hole inside that box gets none.
RasterShape Measure(SDL_Surface* rgba) {
  RasterShape shape;
  shape.width = rgba->w;
  shape.height = rgba->h;
  SDL_LockSurface(rgba);
  auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (alpha(x, y) > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = y;
      }
  if (x1 >= 0) shape.inked = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  int l = 0, t = 0, r = rgba->w - 1, b = rgba->h - 1;
  auto rowOpaque = [&](int y) {
    for (int x = l; x <= r; ++x)
      if (alpha(x, y) != 255) return false;
    return true;
  };
  auto colOpaque = [&](int x) {
    for (int y = t; y <= b; ++y)
      if (alpha(x, y) != 255) return false;
    return true;
  };
  for (bool moved = true; moved && l <= r && t <= b;) {
    moved = false;
    if (!rowOpaque(t)) { ++t; moved = true; }
    if (t <= b && !rowOpaque(b)) { --b; moved = true; }
    if (t <= b && !colOpaque(l)) { ++l; moved = true; }
    if (t <= b && l <= r && !colOpaque(r)) { --r; moved = true; }
  }
  bool whole = l <= r && t <= b;
  for (int y = t; whole && y <= b; ++y) whole = rowOpaque(y);
  if (whole) shape.opaque = SDL_Rect{l, t, r - l + 1, b - t + 1};
  shape.flatRows = rgba->w > 1 && rgba->h > 0;
  for (int y = 0; shape.flatRows && y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 1; x < rgba->w; ++x)
      if (std::memcmp(row, row + x * 4, 4) != 0) {
        shape.flatRows = false;
        break;
      }
  }
  SDL_UnlockSurface(rgba);
  return shape;
}
}  // namespace

// Rounds the longer side up to a step and lets the other follow the drawn proportions: 100x50
// becomes 108x54. Negative sizes count as positive. A size that is zero or not a number falls back
// to the natural size, then to 1x1.
void TextureCache::RasterSize(float naturalWidth, float naturalHeight, float dw, float dh, Vector2Int screen, int& w, int& h) {
  dw = std::fabs(dw);
  dh = std::fabs(dh);
  if (!(dw > 0) || !(dh > 0)) {
    dw = naturalWidth;
    dh = naturalHeight;
  }
  if (!(dw > 0) || !(dh > 0)) dw = dh = 1;
  if (dw >= dh) {
    w = StepFor(dw);
    h = std::clamp(static_cast<int>(std::lround(w * dh / dw)), 1, kMaxSide);
  } else {
    h = StepFor(dh);
    w = std::clamp(static_cast<int>(std::lround(h * dw / dh)), 1, kMaxSide);
  }
  // Never more pixels than the screen can show at once: a picture drawn larger fits the screen instead.
  if (screen.x > 0 && screen.y > 0 && (w > screen.x || h > screen.y)) {
    // One factor for both sides keeps the proportions: 2048x1024 on a 1080x1920 screen becomes
    // 1080x540.
    double k = std::min(static_cast<double>(screen.x) / w, static_cast<double>(screen.y) / h);
    w = std::max(1, static_cast<int>(std::floor(w * k)));
    h = std::max(1, static_cast<int>(std::floor(h * k)));
  }
}

TextureCache::TextureCache(SDL_Renderer* renderer, Vector2Int screen) : renderer_(renderer), screen_(screen) {
  // The PNG decoder is set up here, on the render thread, before the worker may use it.
  IMG_Init(IMG_INIT_PNG);
}

// The renderer must still be alive here, which is why the backend drops the scene before it.
// Finished surfaces that never became textures are freed as well.
TextureCache::~TextureCache() {
  worker_.reset();  // finishes the disk writes
  for (RasterWorker::Done& d : finished_)
    if (d.surface) SDL_FreeSurface(d.surface);
  for (auto& [k, e] : textures_) SDL_DestroyTexture(e.texture);
  if (white_) SDL_DestroyTexture(white_);
  if (magenta_) SDL_DestroyTexture(magenta_);
}

// Created on first use, so a cache that neither prefetches nor saves rasters has no worker.
RasterWorker& TextureCache::Worker() {
  if (!worker_) worker_ = std::make_unique<RasterWorker>();
  return *worker_;
}

// Rounds up to a quarter power of two, so small changes of the window keep the same raster sizes:
// 0.5 stays 0.5 and 0.6 becomes about 0.71. The small subtraction stops float error from pushing
// an exact step to the next one. Zero, negative or NaN input means full size.
void TextureCache::SetRasterScale(float scale) {
  if (!(scale > 0)) scale = 1;
  scale = std::clamp(scale, 0.25f, 1.0f);
  rasterScale_ = std::min(1.0f, std::exp2(std::ceil(std::log2(scale) * 4.f - 1e-4f) / 4.f));
}

Vector2Int TextureCache::ScaledScreen() const {
  if (rasterScale_ >= 1) return screen_;
  return {static_cast<int>(std::ceil(static_cast<float>(screen_.x) * rasterScale_)),
          static_cast<int>(std::ceil(static_cast<float>(screen_.y) * rasterScale_))};
}

// Coarse steps let a picture that slowly changes size reuse its texture: anything from 91 to 107
// pixels gives 108. The negated test also catches NaN.
int TextureCache::StepFor(float pixels) {
  if (!(pixels > 1)) return 1;
  if (pixels >= kMaxSide) return kMaxSide;
  // 8, 9, 11, 13, ... : each step is the previous × 2^(1/4), rounded up.
  float k = std::ceil(std::log2(pixels) * 4.f - 1e-4f) / 4.f;
  int s = static_cast<int>(std::ceil(std::exp2(k) - 1e-3f));
  return std::clamp(s, 1, kMaxSide);
}

// These small textures live outside textures_, so the budget neither counts nor evicts them.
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

const RasterShape* TextureCache::ShapeOf(SDL_Texture* texture) const {
  if (texture && (texture == white_ || texture == magenta_)) {
    static const RasterShape kSolid{4, 4, SDL_Rect{0, 0, 4, 4}, SDL_Rect{0, 0, 4, 4}};
    return &kSolid;
  }
  auto it = shapes_.find(texture);
  return it == shapes_.end() ? nullptr : &it->second;
}

SDL_Texture* TextureCache::White() {
  if (!white_) white_ = Solid(255, 255, 255);
  return white_;
}

SDL_Texture* TextureCache::Magenta() {
  if (!magenta_) magenta_ = Solid(255, 0, 255);
  return magenta_;
}

// Packs the sprite id from bit 32 up, the silhouette flag in bit 31, the width in bits 16 to 30
// and the height below. Id 5 at 256x128 gives 0x501000080. Sides up to kMaxSide fit their fields
// without touching the flag.
uint64_t TextureCache::KeyFor(const Sprite& sprite, int w, int h, bool silhouette) const {
  return (static_cast<uint64_t>(sprite.id()) << 32) | (silhouette ? kSilhouetteBit : 0) |
         (static_cast<uint64_t>(w & 0x7FFF) << 16) | static_cast<uint64_t>(h & 0xFFFF);
}

SDL_Surface* TextureCache::MakeSurface(const Sprite& sprite, int w, int h) {
  const bool svg = sprite.kind == ImageKind::Svg;
  std::string error;
  SDL_Surface* rgba = RasterisePicture(sprite.bytes, svg, w, h, &error);
  if (!rgba) {
    media::LogErrorOnce("raster:" + sprite.name,
                        "image " + sprite.name + " does not decode (" + error + "): drawn as a placeholder");
    sprite.valid = false;
    return nullptr;
  }
  if (svg) ++made_;
  return rgba;
}

SDL_Texture* TextureCache::Upload(SDL_Surface* rgba, uint64_t key, bool silhouette) {
  if (silhouette) Whiten(rgba);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, rgba);
  const size_t bytes = static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4;
  if (t) shapes_[t] = Measure(rgba);
  SDL_FreeSurface(rgba);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++created_;
  textures_[key] = Entry{t, bytes, frame_};
  bytes_ += bytes;
  EnforceBudget();
  return t;
}

SDL_Texture* TextureCache::Find(uint64_t key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return nullptr;
  it->second.lastUsed = frame_;
  if (it->second.ahead) {
    it->second.ahead = false;
    aheadBytes_ -= it->second.bytes;
  }
  return it->second.texture;
}

void TextureCache::Drop(std::unordered_map<uint64_t, Entry>::iterator it) {
  shapes_.erase(it->second.texture);
  SDL_DestroyTexture(it->second.texture);
  ++destroyed_;
  bytes_ -= it->second.bytes;
  if (it->second.ahead) aheadBytes_ -= it->second.bytes;
  textures_.erase(it);
}

bool TextureCache::TakeInFlight(uint64_t key) {
  auto it = inFlight_.find(key);
  if (it == inFlight_.end()) return false;
  aheadBytes_ -= it->second;
  inFlight_.erase(it);
  return true;
}

void TextureCache::EnforceBudget() {
  while (bytes_ + reserved_ > budget_) {
    // The least recently drawn texture that this frame does not use goes first.
    auto victim = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
      if (it->second.lastUsed < frame_ && (victim == textures_.end() || it->second.lastUsed < victim->second.lastUsed))
        victim = it;
    if (victim == textures_.end()) return;  // everything is on screen now: over budget until it leaves
    Drop(victim);
  }
}

size_t TextureCache::idleBytes() const {
  size_t bytes = 0;
  for (const auto& [key, e] : textures_)
    if (!e.ahead && e.lastUsed + kRecentFrames < frame_) bytes += e.bytes;
  return bytes;
}

void TextureCache::DropIdle() {
  // A texture not drawn for a while goes even under the budget (made again if it comes back): memory stays
  // flat through a long game instead of filling up to the budget.
  idle_.clear();
  const int destroyedBefore = destroyed_;
  size_t idleBytes = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto next = std::next(it);
    if (it->second.lastUsed + kIdleFrames < frame_) {
      Drop(it);
    } else if (!it->second.ahead && it->second.lastUsed + kRecentFrames < frame_) {
      idle_.push_back(it);
      idleBytes += it->second.bytes;
    }
    it = next;
  }
  if (idleBytes > kIdleBytes) {
    // Of the textures the screen has not drawn lately, the most recently drawn stay, up to kIdleBytes.
    std::sort(idle_.begin(), idle_.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : idle_) {
      if (idleBytes <= kIdleBytes) break;
      idleBytes -= it->second.bytes;
      Drop(it);
    }
  }
  idle_.clear();
  // The software GL keeps small textures in the heap; what they leave is handed back with the rasters'.
  if (destroyed_ != destroyedBefore) trimDue_ = true;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, float drawnWidth, float drawnHeight) {
  if (sprite.kind == ImageKind::Blank) return White();
  if (!sprite.valid || sprite.bytes.empty()) return Magenta();
  int w = 0, h = 0;
  if (sprite.kind == ImageKind::Svg)
    RasterSize(sprite.width, sprite.height, drawnWidth * rasterScale_, drawnHeight * rasterScale_, ScaledScreen(), w, h);
  const uint64_t key = KeyFor(sprite, w, h, false);
  if (SDL_Texture* t = Find(key)) return t;
  SDL_Surface* rgba = nullptr;
  if (TakeInFlight(key)) {
    // The background thread is on it (or done): taking its result beats starting over.
    RasterWorker::Done d;
    auto it = std::find_if(finished_.begin(), finished_.end(), [&](const RasterWorker::Done& f) { return f.key == key; });
    if (it != finished_.end()) {
      d = *it;
      finished_.erase(it);
    } else {
      Worker().WaitFor(key, d);
    }
    rgba = d.surface;
    if (rgba) {
      ++made_;
      trimDue_ = true;
    }
  }
  if (!rgba) rgba = MakeSurface(sprite, w, h);
  if (!rgba) return Magenta();
  SDL_Texture* t = Upload(rgba, key, false);
  return t ? t : Magenta();
}

// Keeps a whitened texture of its own beside the coloured one. It does not look at inFlight_,
// because Prefetch orders coloured pictures only.
SDL_Texture* TextureCache::Silhouette(const Sprite& sprite, float drawnWidth, float drawnHeight) {
  if (sprite.kind == ImageKind::Blank) return White();
  if (!sprite.valid || sprite.bytes.empty()) return White();
  int w = 0, h = 0;
  if (sprite.kind == ImageKind::Svg)
    RasterSize(sprite.width, sprite.height, drawnWidth * rasterScale_, drawnHeight * rasterScale_, ScaledScreen(), w, h);
  const uint64_t key = KeyFor(sprite, w, h, true);
  if (SDL_Texture* t = Find(key)) return t;
  SDL_Surface* rgba = MakeSurface(sprite, w, h);
  if (!rgba) return White();
  SDL_Texture* t = Upload(rgba, key, true);
  return t ? t : White();
}

void TextureCache::Prefetch(const Sprite& sprite, float drawnWidth, float drawnHeight) {
  if (sprite.kind != ImageKind::Svg || !sprite.valid || sprite.bytes.empty()) return;
  int w = 0, h = 0;
  RasterSize(sprite.width, sprite.height, drawnWidth * rasterScale_, drawnHeight * rasterScale_, ScaledScreen(), w, h);
  const uint64_t key = KeyFor(sprite, w, h, false);
  if (textures_.count(key) || inFlight_.count(key)) return;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (aheadBytes_ + bytes > kAheadBytes) return;  // made when it is first drawn instead
  inFlight_[key] = bytes;
  aheadBytes_ += bytes;
  Worker().Rasterise(key, std::make_shared<const std::vector<uint8_t>>(sprite.bytes), true, w, h);
}

void TextureCache::BeginFrame(int64_t uploadPixels) {
  ++frame_;
  if (frame_ % 16 == 0) DropIdle();
  if (!worker_) return;
  worker_->TakeFinished(finished_);
  size_t i = 0;
  for (; i < finished_.size() && uploadPixels > 0; ++i) {
    RasterWorker::Done& d = finished_[i];
    TakeInFlight(d.key);
    if (!d.surface) continue;  // it will log its error when it is drawn
    ++made_;
    trimDue_ = true;
    uploadPixels -= static_cast<int64_t>(d.surface->w) * d.surface->h;
    if (textures_.count(d.key)) {
      SDL_FreeSurface(d.surface);
      continue;
    }
    // A prefetched picture that would crowd the budget is dropped (it is rasterised when first drawn).
    const size_t bytes = static_cast<size_t>(d.surface->w) * static_cast<size_t>(d.surface->h) * 4;
    if (bytes_ + reserved_ + bytes > budget_ / 2) {
      SDL_FreeSurface(d.surface);
      continue;
    }
    // A prefetched texture has not been drawn yet: it is the first to go when the budget is tight.
    if (Upload(d.surface, d.key, false)) {
      if (auto it = textures_.find(d.key); it != textures_.end()) {
        it->second.lastUsed = frame_ - 1;
        it->second.ahead = true;
        aheadBytes_ += it->second.bytes;
      }
    }
  }
  finished_.erase(finished_.begin(), finished_.begin() + static_cast<long>(i));
  // A burst of background rasters is over (a scene's first frames), or idle textures went: the worker hands
  // the memory they took back to the system. Its allocator keeps freed memory for the thread that made it,
  // and the render thread, which freed them, cannot use it; the heap's freed pages stay resident until given
  // back.
  if (trimDue_ && finished_.empty() && worker_->pending() == 0) {
    trimDue_ = false;
    worker_->GiveBackFreeMemory();
  }
}

}  // namespace hoist::backend
