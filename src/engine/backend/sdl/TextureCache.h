#pragma once
// Textures of sprites, rasterised once per drawn size. Sizes are rounded up to a ladder of steps (each about
// 19% above the last) so a sprite that grows through an animation makes a handful of textures, not one per
// frame; the picture is then drawn scaled down slightly from the step above.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

class Sprite;

namespace hoist::backend {

class TextureCache {
public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of `sprite` for a drawn size in pixels. PNGs have one texture at their own size. A picture
  // that fails to rasterise is logged once and drawn as the magenta placeholder. Never nullptr.
  SDL_Texture* Get(const Sprite& sprite, float drawnWidth, float drawnHeight);
  // The same picture as a white silhouette with the sprite's alpha (the highlight pass of materials).
  SDL_Texture* Silhouette(const Sprite& sprite, float drawnWidth, float drawnHeight);
  SDL_Texture* White();      // 4x4 white
  SDL_Texture* Magenta();    // 4x4 magenta placeholder

  int texturesCreated() const { return created_; }  // over the cache's life, for the "no texture per frame" check
  static int StepFor(float pixels);                 // the ladder step for a size (exposed for tests)

private:
  SDL_Texture* Make(const Sprite& sprite, int w, int h, bool silhouette);
  SDL_Texture* Solid(uint8_t r, uint8_t g, uint8_t b);
  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, SDL_Texture*> textures_;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* magenta_ = nullptr;
  int created_ = 0;
};

}  // namespace hoist::backend
