#pragma once
// Textures of sprites, rasterised once per drawn size. Sizes are rounded up to a ladder of steps (each about
// 19% above the last) so a sprite that grows through an animation makes a handful of textures, not one per
// frame; the picture is then drawn scaled down slightly from the step above. No raster is larger than the
// screen: a picture drawn bigger (a backdrop that overhangs the view) is rasterised to fit the screen and
// drawn scaled up.
//
// A background thread rasterises what Prefetch asks for (pictures the screen will show later), so such a
// picture costs its frame only the texture upload.
//
// The textures stay under a budget (48 MB by default, counting the textures its owner holds besides the
// cache: see SetReservedBytes): over it, the least recently drawn textures that the current frame does not
// use are dropped (and made again if they come back). Prefetched pictures fill at most half of it, so what
// is drawn never has to make room for what might be, and pictures made ahead that have not been drawn yet
// (queued, waiting or uploaded) hold at most kAheadBytes: a scene's first frame asks for every picture in
// it, shown or not, and most of the hidden ones are not drawn for minutes, if ever.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/RasterWorker.h"
#include "engine/core/Math.h"

class Sprite;

namespace hoist::backend {

// What a raster's pixels look like, found once when it is uploaded: the box of its pixels that are not
// fully transparent, and a box whose pixels are all fully opaque (empty when there is none worth having).
// Texture pixels, origin top-left.
struct RasterShape {
  int width = 0, height = 0;
  SDL_Rect inked{0, 0, 0, 0};
  SDL_Rect opaque{0, 0, 0, 0};
  // Every row is one colour (a sky's top-to-bottom gradient): any column shows the whole picture.
  bool flatRows = false;
};

class TextureCache {
public:
  static constexpr size_t kDefaultBudgetBytes = size_t{48} << 20;
  // Frames a texture may go undrawn before it is dropped even under the budget: 30 s at 80 frames a second.
  static constexpr uint64_t kIdleFrames = 2400;
  // Bytes of prefetched pictures not drawn yet, from the request until the first draw.
  static constexpr size_t kAheadBytes = size_t{8} << 20;
  // Textures not drawn in the last kRecentFrames frames (half a second at 80 a second) hold at most kIdleBytes
  // between them; over that, the least recently drawn go first. A screen that was left (a mode after its
  // game, the menu during one) keeps only its latest pictures, so the working set stays near what one screen
  // draws instead of the sum of every screen seen in the last half minute. Prefetched pictures not drawn yet
  // are not counted here (kAheadBytes holds them).
  static constexpr uint64_t kRecentFrames = 40;
  static constexpr size_t kIdleBytes = size_t{6} << 20;

  // `screen` caps raster sizes (0 x 0: only the 4096-pixel limit).
  explicit TextureCache(SDL_Renderer* renderer, Vector2Int screen = {0, 0});
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void SetBudget(size_t bytes) { budget_ = bytes; }
  // Bytes of textures held outside the cache (a frame target, glyph pages) that count against the budget.
  void SetReservedBytes(size_t bytes) { reserved_ = bytes; }
  // Pictures are rasterised at `scale` of their drawn size: the pixels the frame finally lands on over the
  // frame's own (a 540x960 window shows the 1080x1920 frame at half size, so finer rasters are never seen).
  // Rounded up to the raster ladder's steps (2^(1/4)) so that resizing a window makes few new sizes;
  // between 0.25 and 1.
  void SetRasterScale(float scale);
  float rasterScale() const { return rasterScale_; }

  // The texture of `sprite` for a drawn size in pixels. PNGs have one texture at their own size. A picture
  // that fails to rasterise is logged once and drawn as the magenta placeholder. Never nullptr.
  SDL_Texture* Get(const Sprite& sprite, float drawnWidth, float drawnHeight);
  // The shape of a texture this cache handed out (the flat ones are solid); null for any other.
  const RasterShape* ShapeOf(SDL_Texture* texture) const;
  // The same picture as a white silhouette with the sprite's alpha (the highlight pass of materials).
  SDL_Texture* Silhouette(const Sprite& sprite, float drawnWidth, float drawnHeight);
  SDL_Texture* White();      // 4x4 white
  SDL_Texture* Magenta();    // 4x4 magenta placeholder

  // Asks the background thread for the raster of `sprite` at a drawn size, unless it is made already.
  void Prefetch(const Sprite& sprite, float drawnWidth, float drawnHeight);
  // Starts a frame: makes textures of the finished background rasters (at most `uploadPixels` of them, so a
  // frame is not held up by a crowd of uploads); the frame's draws mark what must not be dropped.
  void BeginFrame(int64_t uploadPixels = 4 << 20);
  size_t backgroundJobs() const { return worker_ ? worker_->pending() : 0; }

  int texturesCreated() const { return created_; }  // over the cache's life, for the "no texture per frame" check
  // Textures destroyed over the cache's life: a new texture may then take an old one's address.
  int texturesDestroyed() const { return destroyed_; }
  size_t textureBytes() const { return bytes_; }     // pixels held in the cache's textures, 4 bytes each
  size_t aheadBytes() const { return aheadBytes_; }  // prefetched and not drawn yet (see kAheadBytes)
  size_t idleBytes() const;                          // drawn, but not in the last kRecentFrames frames
  size_t textureCount() const { return textures_.size(); }
  int rastersMade() const { return made_; }          // SVG rasterisations (on either thread)
  static int StepFor(float pixels);                  // the ladder step for a size (exposed for tests)
  // The raster size of an SVG drawn at dw x dh on a screen of `screen` pixels (0 x 0: no screen cap).
  static void RasterSize(float naturalWidth, float naturalHeight, float dw, float dh, Vector2Int screen, int& w, int& h);

private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    bool ahead = false;  // prefetched, not drawn yet: its bytes count in aheadBytes_
  };
  std::unordered_map<SDL_Texture*, RasterShape> shapes_;
  uint64_t KeyFor(const Sprite& sprite, int w, int h, bool silhouette) const;
  SDL_Surface* MakeSurface(const Sprite& sprite, int w, int h);
  SDL_Texture* Upload(SDL_Surface* rgba, uint64_t key, bool silhouette);
  SDL_Texture* Find(uint64_t key);
  void EnforceBudget();
  void DropIdle();  // the idle rules: kIdleFrames, then kIdleBytes
  void Drop(std::unordered_map<uint64_t, Entry>::iterator it);  // destroys the texture, returns the next
  bool TakeInFlight(uint64_t key);                              // false when the worker was not asked
  SDL_Texture* Solid(uint8_t r, uint8_t g, uint8_t b);
  RasterWorker& Worker();

  SDL_Renderer* renderer_;
  Vector2Int screen_;
  std::unordered_map<uint64_t, Entry> textures_;
  std::unordered_map<uint64_t, size_t> inFlight_;       // keys the worker is making -> bytes asked for
  std::vector<RasterWorker::Done> finished_;
  std::unique_ptr<RasterWorker> worker_;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* magenta_ = nullptr;
  size_t budget_ = kDefaultBudgetBytes;
  size_t reserved_ = 0;
  float rasterScale_ = 1;
  Vector2Int ScaledScreen() const;
  size_t bytes_ = 0;
  size_t aheadBytes_ = 0;
  bool trimDue_ = false;  // worker rasters were freed since the worker last gave free memory back
  uint64_t frame_ = 1;
  int created_ = 0;
  int destroyed_ = 0;
  int made_ = 0;
  std::vector<std::unordered_map<uint64_t, Entry>::iterator> idle_;  // DropIdle's scratch
};

}  // namespace hoist::backend
