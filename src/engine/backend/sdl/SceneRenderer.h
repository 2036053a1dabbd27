#pragma once
// Draws a scene with SDL_Renderer into the current render target, which is the logical screen (1080x1920
// on the desktop): first the world (sprites through the main camera, sorted by sorting group, layer, order
// and scene order, clipped by rectangular sprite masks), then particles, then every UI canvas over it in
// hierarchy order. The shader model of sprite materials is documented in docs/renderer.md.
//
// Steady frames allocate nothing and create no texture: the draw lists, meshes and vertex buffers keep
// their storage, sprite textures are cached per drawn size, glyphs live in atlas pages.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/Math.h"
#include "engine/render/FillGeometry.h"

class Camera;
class Component;
class Font;
class GameObject;
class Graphic;
class ParticleSystem;
class Scene;
class SpriteMask;
class SpriteRenderer;
class Text;

namespace hoist::backend {

struct RenderStats {
  int sprites = 0;    // world sprites drawn
  int graphics = 0;   // UI images drawn
  int glyphs = 0;     // text glyphs drawn
  int particles = 0;
  // Pixels of the target covered by the frame's clear and draws (each draw's area inside the screen and
  // the clip), counted again wherever draws overlap: over the screen's pixels it is the frame's overdraw.
  double pixels = 0;
  double screenPixels = 0;
  double damaged = 0;       // target pixels drawn again (all of them for a whole frame)
  bool wholeFrame = false;  // the whole frame was drawn, not only what changed
};

class SceneRenderer {
public:
  SceneRenderer(SDL_Renderer* renderer, Vector2Int logicalSize);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to the main camera's background colour and draws the world and the canvases: the whole frame.
  void Draw(Scene& scene);
  // The same in steps: Record makes the frame's list of draws (nothing reaches the target yet; labels and
  // rectangles may be added after it); Compare tells what changed since the last frame remembered and
  // what each way of drawing costs; Finish draws it onto the current target, whole or (`damageOnly`, onto
  // a target holding the last frame remembered) only inside the damage, and may be called more than once
  // for one frame; Remember makes it the last frame.
  void Record(Scene& scene);
  FrameChange Compare();
  ReplayResult Finish(bool damageOnly);
  void Remember() { list_.Remember(); }
  // The render targets lost their pixels: what is kept in them is made again.
  void TargetsLost() { list_.TargetsLost(); }
  // A line of text at a screen position (logical pixels from the top-left), for the frame-time overlay;
  // recorded into the frame after Record.
  void DrawLabel(std::string_view text, float x, float y, int pixelSize, Color color);
  void FillRect(const SDL_FRect& logical, Color colour);

  const RenderStats& stats() const { return stats_; }
  void RestoreStats(const RenderStats& stats) { stats_ = stats; }
  // Textures made over the renderer's life: sprite rasters and glyph pages.
  int texturesCreated() const { return textures_.texturesCreated() + atlas_.texturesCreated(); }
  TextureCache& textures() { return textures_; }
  const GlyphAtlas& glyphs() const { return atlas_; }
  // Bytes of every texture the renderer holds: sprite rasters and glyph pages.
  size_t textureBytes() const;  // the cache's, the glyph pages' and the held bytes below
  // Textures its owner holds (the frame target): they count against the texture budget too.
  void SetHeldTextureBytes(size_t bytes) { heldTextureBytes_ = bytes; }
  // After the first frame, rasterise in the background what the scene may show later (off by default:
  // a run that draws one frame only would wait for work it never uses).
  void SetPrefetch(bool on) { prefetch_ = on; }
  Vector2Int logicalSize() const { return size_; }
  // Target pixels per logical pixel: the scale the backend set in the renderer's projection (a 540x960
  // window draws the 1080x1920 logical screen at 0.5). Text is rasterised at its size on the target, and
  // the pixel count is in target pixels. 1 when drawing into a target of the logical size.
  void SetOutputScale(float scale) { outputScale_ = scale > 0 ? scale : 1; }
  float outputScale() const { return outputScale_; }
  // The target's size in pixels (zero: the logical size times the output scale).
  void SetTargetSize(Vector2Int pixels) { target_ = pixels; }
  Vector2Int targetSize() const;
  // Leaves out pixels that cannot show: what an opaque backdrop covers (the clear included), the transparent
  // margins of large pictures, UI items off the screen (on by default; off only to compare the two).
  void SetSkipHidden(bool on) { skipHidden_ = on; }

private:
  struct WorldItem {
    SpriteRenderer* renderer;                // or particles
    const ParticleSystem* particles;
    int groupLayer, groupOrder, groupIndex;  // the outermost sorting group (or the renderer itself)
    int layer, order, index;
    const SpriteMask* mask;                  // the clip for VisibleInsideMask; null for none
  };
  struct WalkState;
  // Where a world sprite lands on the target: SDL's copy arguments and the same quad as vertices with the
  // texture coordinates of its corners (flips applied).
  struct SpritePlacement {
    SDL_FRect dst;
    SDL_FPoint centre;
    double angle = 0;
    int flip = 0;
    Color colour;
    SDL_Vertex quad[4];
  };
  void CollectWorld(GameObject* go, WalkState st);
  void SortWorld();
  // The index of the last world item that covers the whole screen with opaque pixels (world_.size() for none).
  size_t WorldCover(const Camera& cam);
  // From world item `first`; `firstCovers`: that item is the opaque backdrop (drawn without blending).
  void DrawWorld(const Camera& cam, size_t first, bool firstCovers);
  bool PlaceSprite(const Camera& cam, const WorldItem& item, SpritePlacement& out) const;
  void DrawSprite(const Camera& cam, const WorldItem& item, bool opaqueCover = false);
  // Clips the next draw (a mesh with texture coordinates) to where its texture has ink, when that is
  // worth it: a large picture with wide transparent margins. False when nothing inked lands on the
  // screen (the draw can be skipped). EndTrim puts the clip back.
  bool BeginTrim(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, const RasterShape* shape);
  void EndTrim();
  // Particles as one batch of rotated quads; `cam` null for a canvas system (its world space is the screen).
  void DrawParticles(const ParticleSystem& ps, const Camera* cam);
  void CollectCanvas(GameObject* go);
  void CollectCanvases();
  bool CoversScreen(const Component* item) const;
  void DrawCanvases(size_t first);
  void DrawGraphic(const Graphic& g);
  void DrawText(const Text& t);
  void SetClip(const Rect* screenRect);  // y-up screen pixels; null clears the clip
  void FlushGlyphs();
  void PrefetchScene(Scene& scene, const Camera* cam);

  SDL_Renderer* renderer_;
  Vector2Int size_;
  TextureCache textures_;
  GlyphAtlas atlas_;
  RenderStats stats_;
  DrawList list_;
  Vector2Int target_{0, 0};

  std::vector<WorldItem> world_;
  std::vector<const SpriteMask*> masks_;
  std::vector<Component*> canvasItems_;  // graphics and canvas particle systems, back to front
  FillMesh mesh_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  size_t heldTextureBytes_ = 0;
  // Glyph quads batched per atlas page while one text (or label) is drawn.
  struct PageBatch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  std::vector<PageBatch> pages_;
  int walkIndex_ = 0;
  int framesDrawn_ = 0;
  bool prefetch_ = false;
  bool clipOn_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
  bool skipHidden_ = true;
  float outputScale_ = 1;
  bool trimOn_ = false;  // a draw's own clip to its inked box, inside clip_
  SDL_Rect trim_{0, 0, 0, 0};
};

}  // namespace hoist::backend
