/*
 * Turns one scene into SDL draw calls per frame. Draw collects the canvas items first and looks
 * for an opaque full-screen cover, because that decides whether the world is walked at all. The
 * world walk fills a list of items with sort keys and masks, which is sorted and drawn, and the
 * canvas items follow in hierarchy order. Scene and canvas coordinates have y upwards while SDL
 * has it downwards, so vertices, sprites and clips are flipped against the screen height. The
 * lists, the vertex buffers and the remembered clip are members reused from call to call, so each
 * step clears or overwrites its own before filling it.
 */
#include "engine/backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ThaiMarks.h"

namespace hoist::backend {

namespace {

// The negated test sends NaN to 0 together with negative values, so lround gets a number strictly
// between 0 and 1. Halves round up: 0.5 * 255 = 127.5 gives 128.
uint8_t Channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A mask a renderer asked for but that has no mask among its ancestors: the first mask of the scene.
const SpriteMask* const kSceneMask = reinterpret_cast<const SpriteMask*>(uintptr_t{1});

// Lexicographic order: the first key that differs decides. Equal arrays return false, as std::sort
// requires of its comparison.
bool Before(const int (&a)[6], const int (&b)[6]) {
  for (int i = 0; i < 6; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

}  // namespace

// Passed by value down the recursion, so a group or mask found on an object reaches its
// descendants but not its siblings or its parent.
struct SceneRenderer::WalkState {
  bool inGroup = false;
  int groupLayer = 0, groupOrder = 0, groupIndex = 0;
  const SpriteMask* mask = nullptr;  // nearest mask among the ancestors (and the object itself)
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Vector2Int logicalSize)
    : renderer_(renderer), size_(logicalSize), textures_(renderer, logicalSize), atlas_(renderer) {}

SceneRenderer::~SceneRenderer() = default;

// Remembers the last clip sent so that runs of items with the same clip cost one SDL call. This
// holds only while every clip change on this renderer goes through here.
void SceneRenderer::SetClip(const Rect* r) {
  if (!r) {
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    return;
  }
  // A clip from a broken transform (NaN, enormous) must not reach the integer conversions.
  auto px = [](float v) {
    // Only NaN differs from itself. The limit of a million also keeps the subtractions below far
    // from integer overflow.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1e6f, 1e6f));
  };
  // Edges are rounded outwards so partly covered pixels stay visible. The y edges swap roles in
  // the flip: on a screen 1920 high, a rectangle from y 100 to 150 gets top 1770 and bottom 1820.
  int x0 = px(std::floor(r->x)), x1 = px(std::ceil(r->xMax()));
  int top = size_.y - px(std::ceil(r->yMax())), bottom = size_.y - px(std::floor(r->y));
  SDL_Rect c{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (clipOn_ && c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
  // An empty clip would mean "no clip" to SDL; a one-pixel clip outside the screen hides everything.
  if (c.w == 0 || c.h == 0) c = SDL_Rect{-10, -10, 1, 1};
  SDL_RenderSetClipRect(renderer_, &c);
  clip_ = c;
  clipOn_ = true;
}

// ---------------------------------------------------------------- world

void SceneRenderer::CollectWorld(GameObject* go, WalkState st) {
  // An inactive object ends the walk here, so its whole subtree is left out and takes no index.
  if (!go->IsValid() || !go->activeSelf()) return;
  // Groups and masks get a pass of their own before the renderers, so they apply to a renderer on
  // the same object whatever the order of its components.
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (!comp->IsValid() || !comp->enabled()) continue;
    // Once inside a group, a nested one changes nothing: its renderers keep the outer group's keys
    // and are ordered within it by their own layer and order.
    if (auto* g = dynamic_cast<SortingGroup*>(comp); g && !st.inGroup) {
      st.inGroup = true;
      st.groupLayer = SortingLayer::GetLayerValueFromName(g->sortingLayerName);
      st.groupOrder = g->sortingOrder;
      st.groupIndex = walkIndex_;
    } else if (auto* m = dynamic_cast<SpriteMask*>(comp)) {
      st.mask = m;
      // Kept in walk order, since DrawWorld takes the front one as the scene's first mask.
      masks_.push_back(m);
    }
  }
  for (const auto& c : go->components()) {
    auto* r = dynamic_cast<SpriteRenderer*>(c.get());
    if (!r || !r->IsValid() || !r->enabled() || !r->sprite) continue;
    WorldItem item;
    item.renderer = r;
    item.particles = nullptr;
    item.layer = r->sortingLayerID();
    item.order = r->sortingOrder;
    item.index = walkIndex_;
    if (st.inGroup) {
      item.groupLayer = st.groupLayer;
      item.groupOrder = st.groupOrder;
      item.groupIndex = st.groupIndex;
    } else {
      // A renderer outside any group acts as a group of one, so it competes with whole groups. A
      // lone sprite of order 5 draws over a group of order 3 on the same layer, even if a sprite
      // in that group has order 10.
      item.groupLayer = item.layer;
      item.groupOrder = item.order;
      item.groupIndex = item.index;
    }
    // The scene's first mask may not have been walked yet, so a marker pointer is stored instead.
    // It must not be dereferenced; DrawWorld swaps it for the real mask once the walk is complete.
    item.mask = r->maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? (st.mask ? st.mask : kSceneMask) : nullptr;
    world_.push_back(item);
  }
  for (const auto& c : go->components()) {
    auto* ps = dynamic_cast<ParticleSystem*>(c.get());
    // Systems drawn in another render space are left to the canvas walk, and those with no live
    // particles would only add empty work to the sort.
    if (!ps || !ps->IsValid() || !ps->enabled() || ps->renderSpace != ParticleRenderSpace::World || ps->particleCount() == 0)
      continue;
    WorldItem item;
    item.renderer = nullptr;
    item.particles = ps;
    item.layer = SortingLayer::GetLayerValueFromName(ps->sortingLayerName);
    item.order = ps->sortingOrder;
    item.index = walkIndex_;
    if (st.inGroup) {
      item.groupLayer = st.groupLayer;
      item.groupOrder = st.groupOrder;
      item.groupIndex = st.groupIndex;
    } else {
      item.groupLayer = item.layer;
      item.groupOrder = item.order;
      item.groupIndex = item.index;
    }
    // Sprite masks do not clip particles, so the clip is cleared when this item is drawn.
    item.mask = nullptr;
    world_.push_back(item);
  }
  // One index per object, parents before children: on equal layer and order a child draws over its
  // parent and a later sibling over an earlier one.
  ++walkIndex_;
  for (Transform* child : go->transform()->children()) CollectWorld(child->gameObject(), st);
}

void SceneRenderer::DrawSprite(const Camera& cam, const WorldItem& item) {
  const SpriteRenderer& r = *item.renderer;
  const Sprite& s = *r.sprite;
  const Transform* t = r.transform();
  Vector3 pos = t->position();
  // Depth is the plain z difference, without the camera's rotation; it serves only to cull against
  // the near and far planes.
  float depth = pos.z - cam.transform()->position().z;
  if (depth < cam.nearClipPlane || depth > cam.farClipPlane) return;
  // The orthographic size is half the visible height in world units, so a screen 1920 high with
  // size 5 gives 192 pixels per unit. The tiny substitute avoids a division by zero.
  float ortho = cam.orthographicSize != 0 ? cam.orthographicSize : 1e-6f;
  float ppu = static_cast<float>(size_.y) / (2 * ortho);
  Vector3 scale = t->lossyScale();
  float dw = s.worldWidth() * std::fabs(scale.x) * ppu;
  float dh = s.worldHeight() * std::fabs(scale.y) * ppu;
  // Rejects sizes below a hundredth of a pixel, negative sizes and, through the negated test, NaN.
  if (!(dw > 0.01f) || !(dh > 0.01f)) return;
  Vector3 sp = cam.WorldToScreenPoint(pos);
  if (!std::isfinite(sp.x) || !std::isfinite(sp.y)) return;
  float sy = static_cast<float>(size_.y) - sp.y;
  // Off-screen sprites cost nothing: test the circle around the rotated quad (the pivot is inside the quad,
  // so no corner is farther from it than the diagonal).
  float reach = std::sqrt(dw * dw + dh * dh);
  if (sp.x + reach < 0 || sp.x - reach > static_cast<float>(size_.x) || sy + reach < 0 || sy - reach > static_cast<float>(size_.y))
    return;
  // A flip and a negative scale on the same axis cancel out, hence the inequality used as an
  // exclusive or.
  bool fx = r.flipX != (scale.x < 0), fy = r.flipY != (scale.y < 0);
  // SDL mirrors the picture inside its rectangle without moving the rectangle, so the pivot must
  // be mirrored too. With pivotX 0.25 and a width of 100, a flipped sprite has its centre at 75
  // and starts 75 pixels left of the screen point.
  float px = fx ? 1 - s.pivotX : s.pivotX, py = fy ? 1 - s.pivotY : s.pivotY;
  SDL_FPoint centre{px * dw, (1 - py) * dh};
  SDL_FRect dst{sp.x - centre.x, sy - centre.y, dw, dh};
  // SDL turns clockwise for positive degrees, the scene the other way, so the angle relative to
  // the camera is negated.
  double angle = -(t->eulerAngles().z - cam.transform()->eulerAngles().z);
  int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);

  const Material* mat = r.drawnMaterial();
  Color c = r.color * mat->tint();
  // Tested before the texture is fetched, so a fully transparent sprite asks the cache for no
  // raster.
  if (!(c.a > 0)) return;
  SDL_Texture* tex = textures_.Get(s, dw, dh);
  // Modulation is state of the texture and stays until changed, so both values are set before each
  // draw.
  SDL_SetTextureColorMod(tex, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(tex, Channel(c.a));
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
  float high = mat->highlight();
  // The highlight is a second copy laid exactly over the sprite, using the same rectangle, centre,
  // angle and flip. Its strength is a product: highlight 0.5, highlight alpha 0.8 and sprite alpha
  // 1 give 0.4, sent as 102. Fading the sprite therefore fades its highlight too.
  if (high > 0) {
    Color hc = mat->highlightColor();
    SDL_Texture* sil = textures_.Silhouette(s, dw, dh);
    SDL_SetTextureColorMod(sil, Channel(hc.r), Channel(hc.g), Channel(hc.b));
    SDL_SetTextureAlphaMod(sil, Channel(std::min(1.0f, high) * hc.a * c.a));  // the colour's alpha caps the blend
    SDL_RenderCopyExF(renderer_, sil, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
  }
  ++stats_.sprites;
}

void SceneRenderer::DrawWorld(const Camera& cam) {
  // Scene order makes every key unique, so a plain sort is stable enough (and needs no scratch buffer).
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    // The three group keys come first, and the group index belongs to one object, so the members
    // of a group stay together and nothing from outside is drawn between them.
    int ka[6] = {a.groupLayer, a.groupOrder, a.groupIndex, a.layer, a.order, a.index};
    int kb[6] = {b.groupLayer, b.groupOrder, b.groupIndex, b.layer, b.order, b.index};
    return Before(ka, kb);
  });
  // Resolves the marker left by CollectWorld. With no mask in the scene this is null and the item
  // is drawn without a clip.
  const SpriteMask* sceneMask = masks_.empty() ? nullptr : masks_.front();
  for (const WorldItem& item : world_) {
    const SpriteMask* m = item.mask == kSceneMask ? sceneMask : item.mask;
    if (m) {
      Rect wr = m->worldRect();
      Vector3 a = cam.WorldToScreenPoint(Vector3(wr.x, wr.y, 0));
      Vector3 b = cam.WorldToScreenPoint(Vector3(wr.xMax(), wr.yMax(), 0));
      // Minimum and absolute value keep the size positive whichever corner projects lower or
      // further left.
      Rect sr(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
      SetClip(&sr);
    } else {
      SetClip(nullptr);
    }
    if (item.renderer) DrawSprite(cam, item);
    else DrawParticles(*item.particles, &cam);
  }
  SetClip(nullptr);
}

// ---------------------------------------------------------------- UI

void SceneRenderer::DrawGraphic(const Graphic& g) {
  // Fills the shared mesh in the graphic's local space; the matrix below takes it to canvas world
  // space, where one unit is one screen pixel.
  g.PopulateMesh(mesh_);
  if (mesh_.indices.empty()) return;
  const Matrix4x4& m = g.transform()->localToWorldMatrix();
  SDL_Color col = ToSdl(g.drawnColor());
  SDL_Texture* tex = nullptr;
  if (const Sprite* sp = g.mainSprite()) {
    const RectTransform* rt = g.rectTransform();
    // The raster is requested at the size it covers on screen, scale included, so it is not
    // stretched from a smaller one.
    Vector2 sz = rt ? rt->size() : Vector2(sp->width, sp->height);
    Vector3 ls = g.transform()->lossyScale();
    tex = textures_.Get(*sp, sz.x * std::fabs(ls.x), sz.y * std::fabs(ls.y));
  } else {
    tex = textures_.White();
  }
  // The colour travels in the vertices here, so any tint left on the texture by a sprite has to be
  // reset or it would multiply in.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  vertices_.clear();
  const float h = static_cast<float>(size_.y);
  for (const FillVertex& v : mesh_.vertices) {
    Vector3 p = m.MultiplyPoint(Vector3(v.x, v.y, 0));
    // SDL refuses the whole mesh when a texture coordinate strays outside 0..1 (a rounding error does).
    vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, h - p.y}, col, SDL_FPoint{Mathf::Clamp01(v.u), Mathf::Clamp01(v.v)}});
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), mesh_.indices.data(),
                     static_cast<int>(mesh_.indices.size()));
  ++stats_.graphics;
}

// Draws each page's batch with one call, as a geometry call takes a single texture. The position
// in pages_ is the atlas page number. Clearing keeps the storage for the next text and stops these
// quads from being drawn twice.
void SceneRenderer::FlushGlyphs() {
  for (size_t p = 0; p < pages_.size(); ++p) {
    PageBatch& b = pages_[p];
    if (b.indices.empty()) continue;
    SDL_Texture* tex = atlas_.Page(static_cast<int>(p));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    b.vertices.clear();
    b.indices.clear();
  }
}

// Glyphs are rasterised at their final pixel size and their quads divided by the scale, which the
// matrix then multiplies back. Font size 40 at scale 1.5 gives 60 pixels; a glyph 30 pixels wide
// becomes 20 local units and lands on 30 pixels again.
void SceneRenderer::DrawText(const Text& t) {
  const RectTransform* rt = t.rectTransform();
  if (!rt || t.text.empty()) return;
  Vector3 ls = t.transform()->lossyScale();
  float scale = std::fabs(ls.y);
  if (!(scale > 1e-4f)) return;
  float wanted = static_cast<float>(t.fontSize) * scale;
  if (!(wanted > 0)) return;
  // The minimum comes before the rounding so a huge or infinite size cannot overflow it, and the
  // clamp lifts sizes that round to 0 up to 1.
  int px = std::clamp(static_cast<int>(std::lround(std::min(wanted, 512.0f))), 1, 512);
  const std::vector<LaidGlyph>& glyphs = t.Layout(px, scale);
  if (glyphs.empty()) return;
  Rect r = rt->rect();
  const Matrix4x4& m = t.transform()->localToWorldMatrix();
  Color drawn = t.drawnColor();
  // Separates the inherited fade from the text's own alpha, because glyph and effect colours carry
  // their own. With own alpha 0.5 and drawn alpha 0.25 the factor is 0.5, so a shadow of alpha 0.8
  // is drawn at 0.4. An own alpha of zero hides the effects too.
  float groupAlpha = t.color.a > 0 ? drawn.a / t.color.a : 0;
  const Font* font = t.drawnFont();
  FontLibrary& lib = FontLibrary::Instance();
  const float inv = 1.0f / scale, page = static_cast<float>(atlas_.pageSize()), h = static_cast<float>(size_.y);

  // Faces of the chain have their own ascents: glyphs from a fallback face sit on the first face's baseline.
  const float lineAscent = lib.Ascent(font, px);
  // One pass over the whole text, shifted by `offset` in local units; a null `effect` means the
  // glyphs' own colours. Each pass flushes at its end: batches are drawn page by page, so sharing
  // them between passes could put a shadow on a later page over text on an earlier one.
  auto emit = [&](Vector2 offset, const Color* effect) {
    // Combining marks (Thai vowels and tones above or below) are centred over the letter they belong to,
    // as there is no shaping engine to place them. The fonts draw a tone mark high, where it sits above an
    // upper vowel; on a bare letter it comes down to the vowel's place instead of floating.
    thai_marks::LinePlacer placer;
    for (const LaidGlyph& g : glyphs) {
      TTF_Font* face = lib.FaceFor(font, px, g.codePoint);
      if (!face) continue;
      const AtlasGlyph& ag = atlas_.Get(face, px, g.codePoint);
      float penX = g.x, markDrop = 0;
      // Called before the page test so that glyphs without a picture, such as spaces, still reach
      // the placer and keep its view of the line complete.
      placer.Place(g.codePoint, g.x, ag.advance, static_cast<float>(ag.src.w), px, penX, markDrop);
      if (ag.page < 0) continue;
      // With a first face of ascent 50 and a fallback of ascent 44, the fallback glyph moves down
      // 6 pixels to share the baseline.
      float dy = lineAscent - static_cast<float>(TTF_FontAscent(face)) + markDrop;  // y grows downwards here
      // The atlas may have just opened a page. The resize must come before the reference is taken,
      // as it can move the batches.
      if (static_cast<size_t>(ag.page) >= pages_.size()) pages_.resize(static_cast<size_t>(ag.page) + 1);
      PageBatch& b = pages_[static_cast<size_t>(ag.page)];
      Color c = effect ? *effect : g.color;
      c.a *= groupAlpha;
      SDL_Color col = ToSdl(c);
      float x0 = r.x + penX * inv + offset.x, y0 = r.yMax() - (g.lineTop + dy) * inv + offset.y;
      float x1 = x0 + static_cast<float>(ag.src.w) * inv, y1 = y0 - static_cast<float>(ag.src.h) * inv;
      float u0 = static_cast<float>(ag.src.x) / page, v0 = static_cast<float>(ag.src.y) / page;
      float u1 = static_cast<float>(ag.src.x + ag.src.w) / page, v1 = static_cast<float>(ag.src.y + ag.src.h) / page;
      int base = static_cast<int>(b.vertices.size());
      auto put = [&](float x, float y, float u, float v) {
        Vector3 p = m.MultiplyPoint(Vector3(x, y, 0));
        b.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, h - p.y}, col, SDL_FPoint{u, v}});
      };
      put(x0, y0, u0, v0);
      put(x1, y0, u1, v0);
      put(x1, y1, u1, v1);
      put(x0, y1, u0, v1);
      // Two triangles over the four corners, which were added clockwise from the top left; `base`
      // shifts them past the quads already in the batch.
      for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
      if (!effect) ++stats_.glyphs;
    }
    FlushGlyphs();
  };

  // Effects go first so the text itself ends up on top. The outline is four copies, one towards
  // each diagonal.
  if (auto* sh = t.GetComponent<Shadow>(); sh && sh->enabled()) emit(sh->effectDistance, &sh->effectColor);
  if (auto* ol = t.GetComponent<Outline>(); ol && ol->enabled()) {
    Vector2 d = ol->effectDistance;
    emit(Vector2(d.x, d.y), &ol->effectColor);
    emit(Vector2(-d.x, d.y), &ol->effectColor);
    emit(Vector2(d.x, -d.y), &ol->effectColor);
    emit(Vector2(-d.x, -d.y), &ol->effectColor);
  }
  emit(Vector2(), nullptr);
}

// Depth first with parents before children, so the list runs back to front and later siblings
// cover earlier ones. An inactive object hides its whole subtree.
void SceneRenderer::CollectCanvas(GameObject* go) {
  if (!go->IsValid() || !go->activeSelf()) return;
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (!comp->IsValid() || !comp->enabled()) continue;
    if (dynamic_cast<Graphic*>(comp)) canvasItems_.push_back(comp);
    else if (auto* ps = dynamic_cast<ParticleSystem*>(comp); ps && ps->particleCount() > 0) canvasItems_.push_back(comp);
  }
  for (Transform* child : go->transform()->children()) CollectCanvas(child->gameObject());
}

void SceneRenderer::CollectCanvases() {
  Canvas::RefreshAll();
  canvasItems_.clear();
  for (Canvas* c : Canvas::AllInDrawOrder()) {
    // Nested canvases are reached by the walk from their root, so starting from them as well would
    // list their items twice.
    if (!c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace || !c->gameObject()->activeInHierarchy()) continue;
    CollectCanvas(c->gameObject());
  }
}

bool SceneRenderer::CoversScreen(const Component* item) const {
  // A flat, fully opaque, unrotated rectangle over the whole screen, not clipped (the black of a fade).
  auto* img = dynamic_cast<const Image*>(item);
  if (!img || img->type != Image::Type::Simple) return false;
  if (const Sprite* sp = img->mainSprite(); sp && sp->kind != ImageKind::Blank) return false;
  // Tests the byte SDL would receive: 0.999 becomes 255 and counts as opaque, while 0.99 becomes
  // 252 and does not.
  if (Channel(img->drawnColor().a) != 255 || !img->rectTransform()) return false;
  if (auto* mask = img->GetComponent<Mask>(); mask && mask->enabled() && !mask->showMaskGraphic) return false;
  Rect clip;
  if (UiClipRect(img, clip)) return false;
  Vector3 c[4];
  img->rectTransform()->GetWorldCorners(c);
  const float w = static_cast<float>(size_.x), h = static_cast<float>(size_.y);
  // The comparisons are exact on purpose. A cover missed through rounding only costs extra
  // drawing, whereas one accepted wrongly would hide what lies beneath it.
  return c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y && c[0].x <= 0 && c[0].y <= 0 &&
         c[2].x >= w && c[2].y >= h;
}

// `first` is the cover's index when there is one, so items below it are skipped without being
// fetched or drawn.
void SceneRenderer::DrawCanvases(size_t first) {
  for (size_t i = first; i < canvasItems_.size(); ++i) {
    Component* item = canvasItems_[i];
    if (auto* ps = dynamic_cast<const ParticleSystem*>(item)) {
      Rect clip;
      if (UiClipRect(ps, clip)) SetClip(&clip);
      else SetClip(nullptr);
      DrawParticles(*ps, nullptr);
      continue;
    }
    // The cast is sound because CollectCanvas lists nothing but graphics and particle systems, and
    // the latter were handled above.
    const Graphic* g = static_cast<const Graphic*>(item);
    if (auto* mask = g->GetComponent<Mask>(); mask && mask->enabled() && !mask->showMaskGraphic) continue;
    if (!(g->drawnColor().a > 0)) continue;
    Rect clip;
    if (UiClipRect(g, clip)) SetClip(&clip);
    else SetClip(nullptr);
    if (auto* t = dynamic_cast<const Text*>(g)) DrawText(*t);
    else DrawGraphic(*g);
  }
  SetClip(nullptr);
}

// All particles of a system share one texture and one geometry call. Without a camera the
// positions are already screen pixels, so the scale stays 1 and the camera angle 0.
void SceneRenderer::DrawParticles(const ParticleSystem& ps, const Camera* cam) {
  std::span<const Particle> live = ps.particles();
  if (live.empty()) return;
  const float h = static_cast<float>(size_.y);
  float ppu = 1;
  Vector3 camPos;
  float camAngle = 0;
  if (cam) {
    float ortho = cam->orthographicSize != 0 ? cam->orthographicSize : 1e-6f;
    ppu = h / (2 * ortho);
    camPos = cam->transform()->position();
    camAngle = cam->transform()->eulerAngles().z;
  }
  // One raster for the whole system, at the largest start size.
  float rasterPx = std::max(ps.startSize.x, ps.startSize.y) * ppu;
  // A canvas system has no pixels-per-unit factor, so its transform's scale is applied to the
  // raster size instead.
  if (!cam) rasterPx *= std::fabs(ps.transform()->lossyScale().y);
  SDL_Texture* tex = ps.sprite ? textures_.Get(*ps.sprite, rasterPx, rasterPx) : textures_.White();
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  float aspect = ps.sprite && ps.sprite->height > 0 ? ps.sprite->width / ps.sprite->height : 1;
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : live) {
    Vector3 wp = ps.WorldPosition(p);
    Vector3 sp = cam ? cam->WorldToScreenPoint(wp) : wp;
    if (cam) {
      float depth = wp.z - camPos.z;
      if (depth < cam->nearClipPlane || depth > cam->farClipPlane) continue;
    }
    float size = ps.WorldSize(p) * ppu;
    if (!(size > 0.05f)) continue;
    // The longer side takes the particle's size. With size 40, an aspect of 2 gives a quad of 40
    // by 20, and an aspect of 0.5 one of 20 by 40.
    float hw = size * 0.5f * (aspect >= 1 ? 1 : aspect), hh = size * 0.5f * (aspect >= 1 ? 1 / aspect : 1);
    float a = (p.rotation - camAngle) * Mathf::Deg2Rad;
    float ca = std::cos(a), sa = std::sin(a);
    SDL_Color col = ToSdl(p.color);
    int base = static_cast<int>(vertices_.size());
    const float corners[4][4] = {{-hw, -hh, 0, 1}, {hw, -hh, 1, 1}, {hw, hh, 1, 0}, {-hw, hh, 0, 0}};
    for (const auto& c : corners) {
      // Rotated with y upwards and flipped only when stored, so positive angles turn
      // anticlockwise. The lower corners have v = 1 because texture rows run downwards.
      float x = sp.x + c[0] * ca - c[1] * sa, y = sp.y + c[0] * sa + c[1] * ca;
      vertices_.push_back(SDL_Vertex{SDL_FPoint{x, h - y}, col, SDL_FPoint{c[2], c[3]}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.particles;
  }
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

// ---------------------------------------------------------------- frame

void SceneRenderer::Draw(Scene& scene) {
  stats_ = RenderStats{};
  const size_t page = static_cast<size_t>(atlas_.pageSize());
  // Tells the cache how much memory is taken outside it, at four bytes per pixel: an atlas page
  // 1024 pixels wide would count 4 MiB.
  textures_.SetReservedBytes(heldTextureBytes_ + static_cast<size_t>(atlas_.pageCount()) * page * page * 4);
  textures_.BeginFrame();
  SetClip(nullptr);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : Color::black();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  world_.clear();
  masks_.clear();
  CollectCanvases();
  // What lies under an opaque cover of the whole screen is not drawn (nor rasterised): the frames of a fade
  // from black show the cover and what is above it only.
  size_t afterCover = canvasItems_.size();
  while (afterCover > 0 && !CoversScreen(canvasItems_[afterCover - 1])) --afterCover;
  // The scan runs from the top item down and stops just past the topmost cover. With five items
  // and a cover at index 3 it ends at 4, so drawing starts at 3; without a cover it ends at 0 and
  // everything is drawn.
  const bool covered = afterCover > 0;
  const size_t firstItem = covered ? afterCover - 1 : 0;  // the cover itself is drawn
  if (cam && !covered) {
    WalkState st;
    // Indices restart each frame, and every root receives a fresh copy of the empty state, so
    // groups and masks do not carry over from one root to the next.
    walkIndex_ = 0;
    for (Transform* root : scene.roots()) CollectWorld(root->gameObject(), st);
    DrawWorld(*cam);
  }
  DrawCanvases(firstItem);
  ++framesDrawn_;
  // Happens once, after the first frame has requested the rasters it needs itself. Switching
  // prefetch on after that frame has no effect.
  if (framesDrawn_ == 1 && prefetch_) PrefetchScene(scene, cam);
}

size_t SceneRenderer::textureBytes() const {
  const size_t page = static_cast<size_t>(atlas_.pageSize());
  return textures_.textureBytes() + static_cast<size_t>(atlas_.pageCount()) * page * page * 4 + heldTextureBytes_;
}

void SceneRenderer::PrefetchScene(Scene& scene, const Camera* cam) {
  // Every picture on a renderer or an image, shown or not, at the size it has now; the background thread
  // makes those the first frame did not need, and later frames take them without rasterising.
  float ppu = 0;
  // Without a camera this stays 0, which skips the sprite renderers below while images are still
  // prefetched.
  if (cam) ppu = static_cast<float>(size_.y) / (2 * (cam->orthographicSize != 0 ? cam->orthographicSize : 1e-6f));
  struct Walker {
    SceneRenderer& self;
    float ppu;
    void Walk(GameObject* go) {
      // Active and enabled flags are deliberately not tested, unlike in the drawing walks, since
      // hidden objects are the ones worth preparing.
      if (!go->IsValid()) return;
      for (const auto& c : go->components()) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(c.get()); r && r->sprite && ppu > 0) {
          Vector3 scale = r->transform()->lossyScale();
          // The size must be computed as in DrawSprite, and for graphics below as in DrawGraphic.
          // Rasters are cached per drawn size, so a different formula would prepare pictures that
          // no draw asks for.
          self.textures_.Prefetch(*r->sprite, r->sprite->worldWidth() * std::fabs(scale.x) * ppu,
                                  r->sprite->worldHeight() * std::fabs(scale.y) * ppu);
        } else if (auto* g = dynamic_cast<Graphic*>(c.get())) {
          const Sprite* sp = g->mainSprite();
          const RectTransform* rt = g->rectTransform();
          if (!sp || !rt) continue;
          Vector2 sz = rt->size();
          Vector3 ls = g->transform()->lossyScale();
          self.textures_.Prefetch(*sp, sz.x * std::fabs(ls.x), sz.y * std::fabs(ls.y));
        }
      }
      for (Transform* child : go->transform()->children()) Walk(child->gameObject());
    }
  };
  Walker w{*this, ppu};
  for (Transform* root : scene.roots()) w.Walk(root->gameObject());
}

// Works directly in SDL's coordinates, so there is no matrix and no flip; `y` is the top of the
// glyph pictures. Line breaks get no special handling.
void SceneRenderer::DrawLabel(std::string_view text, float x, float y, int pixelSize, Color color) {
  const Font* font = Font::Default();
  FontLibrary& lib = FontLibrary::Instance();
  const float page = static_cast<float>(atlas_.pageSize());
  SDL_Color col = ToSdl(color);
  float pen = x;
  size_t i = 0;
  while (i < text.size()) {
    // Moves `i` past the character, so the skip below for a missing face still makes progress;
    // such a character takes no width.
    char32_t cp = NextCodePoint(text, i);
    TTF_Font* face = lib.FaceFor(font, pixelSize, cp);
    if (!face) continue;
    const AtlasGlyph& ag = atlas_.Get(face, pixelSize, cp);
    if (ag.page >= 0) {
      if (static_cast<size_t>(ag.page) >= pages_.size()) pages_.resize(static_cast<size_t>(ag.page) + 1);
      PageBatch& b = pages_[static_cast<size_t>(ag.page)];
      float x1 = pen + static_cast<float>(ag.src.w), y1 = y + static_cast<float>(ag.src.h);
      float u0 = static_cast<float>(ag.src.x) / page, v0 = static_cast<float>(ag.src.y) / page;
      float u1 = static_cast<float>(ag.src.x + ag.src.w) / page, v1 = static_cast<float>(ag.src.y + ag.src.h) / page;
      int base = static_cast<int>(b.vertices.size());
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{pen, y}, col, SDL_FPoint{u0, v0}});
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{x1, y}, col, SDL_FPoint{u1, v0}});
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{x1, y1}, col, SDL_FPoint{u1, v1}});
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{pen, y1}, col, SDL_FPoint{u0, v1}});
      for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
    }
    // Outside the page test, so a space moves the pen although it has no quad.
    pen += ag.advance;
  }
  FlushGlyphs();
}

}  // namespace hoist::backend
