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

const SDL_Color kWhite{255, 255, 255, 255};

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

void SceneRenderer::SetClip(const Rect* r) {
  if (!r) {
    if (clipOn_) list_.SetClip(nullptr);
    clipOn_ = false;
    return;
  }
  // A clip from a broken transform (NaN, enormous) must not reach the integer conversions.
  auto px = [](float v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1e6f, 1e6f));
  };
  int x0 = px(std::floor(r->x)), x1 = px(std::ceil(r->xMax()));
  int top = size_.y - px(std::ceil(r->yMax())), bottom = size_.y - px(std::floor(r->y));
  SDL_Rect c{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (clipOn_ && c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
  // An empty clip hides what follows; the culling below sees it as a one-pixel clip off the screen.
  list_.SetClip(&c);
  if (c.w == 0 || c.h == 0) c = SDL_Rect{-10, -10, 1, 1};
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

bool SceneRenderer::PlaceSprite(const Camera& cam, const WorldItem& item, SpritePlacement& out) const {
  const SpriteRenderer& r = *item.renderer;
  const Sprite& s = *r.sprite;
  const Transform* t = r.transform();
  Vector3 pos = t->position();
  float depth = pos.z - cam.transform()->position().z;
  if (depth < cam.nearClipPlane || depth > cam.farClipPlane) return false;
  float ortho = cam.orthographicSize != 0 ? cam.orthographicSize : 1e-6f;
  float ppu = static_cast<float>(size_.y) / (2 * ortho);
  Vector3 scale = t->lossyScale();
  float dw = s.worldWidth() * std::fabs(scale.x) * ppu;
  float dh = s.worldHeight() * std::fabs(scale.y) * ppu;
  if (!(dw > 0.01f) || !(dh > 0.01f)) return false;
  Vector3 sp = cam.WorldToScreenPoint(pos);
  if (!std::isfinite(sp.x) || !std::isfinite(sp.y)) return false;
  float sy = static_cast<float>(size_.y) - sp.y;
  // Off-screen sprites cost nothing: test the circle around the rotated quad (the pivot is inside the quad,
  // so no corner is farther from it than the diagonal).
  float reach = std::sqrt(dw * dw + dh * dh);
  if (sp.x + reach < 0 || sp.x - reach > static_cast<float>(size_.x) || sy + reach < 0 || sy - reach > static_cast<float>(size_.y))
    return false;
  bool fx = r.flipX != (scale.x < 0), fy = r.flipY != (scale.y < 0);
  float px = fx ? 1 - s.pivotX : s.pivotX, py = fy ? 1 - s.pivotY : s.pivotY;
  out.centre = SDL_FPoint{px * dw, (1 - py) * dh};
  out.dst = SDL_FRect{sp.x - out.centre.x, sy - out.centre.y, dw, dh};
  out.angle = -(t->eulerAngles().z - cam.transform()->eulerAngles().z);
  out.flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
  out.colour = r.color * r.drawnMaterial()->tint();
  // The drawn quad on the target, turned by `angle` degrees (clockwise on screen) around the pivot, with
  // the texture coordinates its corners show (mirrored by the flips).
  const double rad = out.angle * Mathf::Deg2Rad;
  const float ca = static_cast<float>(std::cos(rad)), sa = static_cast<float>(std::sin(rad));
  const float px0 = out.dst.x + out.centre.x, py0 = out.dst.y + out.centre.y;
  const float xs[4] = {out.dst.x, out.dst.x + dw, out.dst.x + dw, out.dst.x};
  const float ys[4] = {out.dst.y, out.dst.y, out.dst.y + dh, out.dst.y + dh};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    float rx = xs[i] - px0, ry = ys[i] - py0;
    out.quad[i].position = SDL_FPoint{px0 + rx * ca - ry * sa, py0 + rx * sa + ry * ca};
    out.quad[i].tex_coord = SDL_FPoint{fx ? 1 - us[i] : us[i], fy ? 1 - vs[i] : vs[i]};
    out.quad[i].color = SDL_Color{255, 255, 255, 255};
  }
  return true;
}

void SceneRenderer::DrawSprite(const Camera& cam, const WorldItem& item, bool opaqueCover) {
  SpritePlacement pl;
  if (!PlaceSprite(cam, item, pl)) return;
  const SpriteRenderer& r = *item.renderer;
  const Sprite& s = *r.sprite;
  const Material* mat = r.drawnMaterial();
  const Color c = pl.colour;
  if (!(c.a > 0)) return;
  SDL_Texture* tex = textures_.Get(s, pl.dst.w, pl.dst.h);
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const RasterShape* shape = textures_.ShapeOf(tex);
  if (!BeginTrim(pl.quad, 4, kQuad, 6, shape)) return;  // nothing inked lands on the screen
  // Every pixel of the backdrop's screen is opaque: blending would give the same pixels, at a cost.
  list_.Copy(tex, ToSdl(c), opaqueCover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, pl.dst, pl.angle, pl.centre, pl.flip,
             pl.quad, shape && shape->flatRows && !trimOn_);
  float high = mat->highlight();
  if (high > 0) {
    Color hc = mat->highlightColor();
    SDL_Texture* sil = textures_.Silhouette(s, pl.dst.w, pl.dst.h);
    // The colour's alpha caps the blend.
    const SDL_Color mod{Channel(hc.r), Channel(hc.g), Channel(hc.b), Channel(std::min(1.0f, high) * hc.a * c.a)};
    list_.Copy(sil, mod, SDL_BLENDMODE_BLEND, pl.dst, pl.angle, pl.centre, pl.flip, pl.quad);
  }
  EndTrim();
  ++stats_.sprites;
}

// ---------------------------------------------------------------- what the pixels cover

namespace {
// The affine map from texture coordinates to target positions of a mesh: pos = origin + u * du + v * dv.
// False when the mesh has no such map (its vertices do not lie on one plane of texture coordinates).
struct UvMap {
  SDL_FPoint origin, du, dv;
  SDL_FPoint At(float u, float v) const { return {origin.x + u * du.x + v * dv.x, origin.y + u * du.y + v * dv.y}; }
};
bool FindUvMap(const SDL_Vertex* v, const int* idx, int count, UvMap& out) {
  for (int i = 0; i + 2 < count; i += 3) {
    const SDL_Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    const double u1 = b.tex_coord.x - a.tex_coord.x, v1 = b.tex_coord.y - a.tex_coord.y;
    const double u2 = c.tex_coord.x - a.tex_coord.x, v2 = c.tex_coord.y - a.tex_coord.y;
    const double det = u1 * v2 - u2 * v1;
    if (std::fabs(det) < 1e-9) continue;
    const double x1 = b.position.x - a.position.x, y1 = b.position.y - a.position.y;
    const double x2 = c.position.x - a.position.x, y2 = c.position.y - a.position.y;
    // [x1 x2; y1 y2] = [du dv] [u1 u2; v1 v2]
    const double dux = (x1 * v2 - x2 * v1) / det, dvx = (x2 * u1 - x1 * u2) / det;
    const double duy = (y1 * v2 - y2 * v1) / det, dvy = (y2 * u1 - y1 * u2) / det;
    out.du = SDL_FPoint{static_cast<float>(dux), static_cast<float>(duy)};
    out.dv = SDL_FPoint{static_cast<float>(dvx), static_cast<float>(dvy)};
    out.origin = SDL_FPoint{static_cast<float>(a.position.x - a.tex_coord.x * dux - a.tex_coord.y * dvx),
                            static_cast<float>(a.position.y - a.tex_coord.x * duy - a.tex_coord.y * dvy)};
    for (int k = 0; k < count; ++k) {
      const SDL_Vertex& p = v[idx[k]];
      SDL_FPoint q = out.At(p.tex_coord.x, p.tex_coord.y);
      if (std::fabs(q.x - p.position.x) > 0.05f || std::fabs(q.y - p.position.y) > 0.05f) return false;
    }
    return true;
  }
  return false;
}
// The target box (x0, y0, x1, y1) that texture box `r` (texture pixels, grown by `grow` texels on each side)
// lands on through `map`.
void MapBox(const UvMap& map, const SDL_Rect& r, int texW, int texH, float grow, float (&box)[4]) {
  const float u0 = (static_cast<float>(r.x) - grow) / static_cast<float>(texW);
  const float u1 = (static_cast<float>(r.x + r.w) + grow) / static_cast<float>(texW);
  const float v0 = (static_cast<float>(r.y) - grow) / static_cast<float>(texH);
  const float v1 = (static_cast<float>(r.y + r.h) + grow) / static_cast<float>(texH);
  SDL_FPoint c[4] = {map.At(u0, v0), map.At(u1, v0), map.At(u1, v1), map.At(u0, v1)};
  box[0] = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  box[1] = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  box[2] = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  box[3] = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
}
}  // namespace

bool SceneRenderer::BeginTrim(const SDL_Vertex* v, int /*vertexCount*/, const int* idx, int count, const RasterShape* shape) {
  trimOn_ = false;
  if (!skipHidden_ || !shape || shape->width <= 0 || shape->height <= 0) return true;
  if (shape->inked.w <= 0 || shape->inked.h <= 0) return false;  // fully transparent: nothing to draw
  if (shape->inked.w == shape->width && shape->inked.h == shape->height) return true;
  UvMap map;
  if (!FindUvMap(v, idx, count, map)) return true;
  // One texel more on each side: linear filtering reaches that far past the last inked texel, and one
  // target pixel more for the rounding of the rasteriser. Outside that box every sample is fully
  // transparent, and blending it leaves the pixel exactly as it was.
  float box[4];
  MapBox(map, shape->inked, shape->width, shape->height, 1.0f, box);
  float full[4];
  MapBox(map, SDL_Rect{0, 0, shape->width, shape->height}, shape->width, shape->height, 0.0f, full);
  const double fullArea = (static_cast<double>(full[2]) - full[0]) * (static_cast<double>(full[3]) - full[1]);
  const double boxArea = (static_cast<double>(box[2]) - box[0]) * (static_cast<double>(box[3]) - box[1]);
  // Only large pictures with wide margins are worth a clip change of their own.
  if (!(fullArea > 64.0 * 64.0) || !(boxArea < 0.8 * fullArea)) return true;
  int x0 = static_cast<int>(std::floor(std::max(box[0], -1.0f))) - 1, y0 = static_cast<int>(std::floor(std::max(box[1], -1.0f))) - 1;
  int x1 = static_cast<int>(std::ceil(std::min(box[2], static_cast<float>(size_.x) + 1))) + 1;
  int y1 = static_cast<int>(std::ceil(std::min(box[3], static_cast<float>(size_.y) + 1))) + 1;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, size_.x);
  y1 = std::min(y1, size_.y);
  if (clipOn_) {
    x0 = std::max(x0, clip_.x);
    y0 = std::max(y0, clip_.y);
    x1 = std::min(x1, clip_.x + clip_.w);
    y1 = std::min(y1, clip_.y + clip_.h);
  }
  if (x1 <= x0 || y1 <= y0) return false;  // the inked part lies outside the screen or the clip
  trim_ = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  trimOn_ = true;
  list_.SetClip(&trim_);
  return true;
}

void SceneRenderer::EndTrim() {
  if (!trimOn_) return;
  trimOn_ = false;
  list_.SetClip(clipOn_ ? &clip_ : nullptr);
}

size_t SceneRenderer::WorldCover(const Camera& cam) {
  // The last world sprite whose fully opaque pixels cover the whole screen: nothing drawn before it shows,
  // the clear included. Upright, unclipped, drawn at full alpha, a picture with an opaque box.
  const float w = static_cast<float>(size_.x), h = static_cast<float>(size_.y);
  if (!skipHidden_) return world_.size();
  for (size_t i = world_.size(); i-- > 0;) {
    const WorldItem& item = world_[i];
    if (!item.renderer || item.mask) continue;
    SpritePlacement pl;
    if (!PlaceSprite(cam, item, pl) || pl.angle != 0 || Channel(pl.colour.a) != 255) continue;
    if (pl.dst.x > 0 || pl.dst.y > 0 || pl.dst.x + pl.dst.w < w || pl.dst.y + pl.dst.h < h) continue;
    SDL_Texture* tex = textures_.Get(*item.renderer->sprite, pl.dst.w, pl.dst.h);
    const RasterShape* shape = textures_.ShapeOf(tex);
    if (!shape || shape->opaque.w <= 0 || shape->opaque.h <= 0) continue;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    UvMap map;
    if (!FindUvMap(pl.quad, kQuad, 6, map)) continue;
    // One texel in from the opaque box's edge (filtering mixes in the texels beyond it), and a pixel more.
    float box[4];
    MapBox(map, shape->opaque, shape->width, shape->height, -1.0f, box);
    if (box[0] <= -1 && box[1] <= -1 && box[2] >= w + 1 && box[3] >= h + 1) return i;
  }
  return world_.size();
}

void SceneRenderer::SortWorld() {
  // Scene order makes every key unique, so a plain sort is stable enough (and needs no scratch buffer).
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    int ka[6] = {a.groupLayer, a.groupOrder, a.groupIndex, a.layer, a.order, a.index};
    int kb[6] = {b.groupLayer, b.groupOrder, b.groupIndex, b.layer, b.order, b.index};
    return Before(ka, kb);
  });
}

void SceneRenderer::DrawWorld(const Camera& cam, size_t first, bool firstCovers) {
  const SpriteMask* sceneMask = masks_.empty() ? nullptr : masks_.front();
  for (size_t k = first; k < world_.size(); ++k) {
    const WorldItem& item = world_[k];
    const SpriteMask* m = item.mask == kSceneMask ? sceneMask : item.mask;
    if (m) {
      Rect wr = m->worldRect();
      Vector3 a = cam.WorldToScreenPoint(Vector3(wr.x, wr.y, 0));
      Vector3 b = cam.WorldToScreenPoint(Vector3(wr.xMax(), wr.yMax(), 0));
      Rect sr(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
      SetClip(&sr);
    } else {
      SetClip(nullptr);
    }
    if (item.renderer) DrawSprite(cam, item, firstCovers && k == first);
    else DrawParticles(*item.particles, &cam);
  }
  SetClip(nullptr);
}

// ---------------------------------------------------------------- UI

void SceneRenderer::DrawGraphic(const Graphic& g) {
  g.PopulateMesh(mesh_);
  if (mesh_.indices.empty()) return;
  const Matrix4x4& m = g.transform()->localToWorldMatrix();
  SDL_Color col = ToSdl(g.drawnColor());
  vertices_.clear();
  const float h = static_cast<float>(size_.y);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const FillVertex& v : mesh_.vertices) {
    Vector3 p = m.MultiplyPoint(Vector3(v.x, v.y, 0));
    // SDL refuses the whole mesh when a texture coordinate strays outside 0..1 (a rounding error does).
    vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, h - p.y}, col, SDL_FPoint{Mathf::Clamp01(v.u), Mathf::Clamp01(v.v)}});
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, h - p.y);
    y1 = std::max(y1, h - p.y);
  }
  // Off the screen or outside its clip: nothing to draw, and no picture to rasterise for it.
  float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(size_.x), cy1 = h;
  if (clipOn_) {
    cx0 = static_cast<float>(clip_.x);
    cy0 = static_cast<float>(clip_.y);
    cx1 = static_cast<float>(clip_.x + clip_.w);
    cy1 = static_cast<float>(clip_.y + clip_.h);
  }
  if (skipHidden_ && (!(x1 > cx0) || !(x0 < cx1) || !(y1 > cy0) || !(y0 < cy1))) return;
  SDL_Texture* tex = nullptr;
  if (const Sprite* sp = g.mainSprite()) {
    const RectTransform* rt = g.rectTransform();
    Vector2 sz = rt ? rt->size() : Vector2(sp->width, sp->height);
    Vector3 ls = g.transform()->lossyScale();
    tex = textures_.Get(*sp, sz.x * std::fabs(ls.x), sz.y * std::fabs(ls.y));
  } else {
    tex = textures_.White();
  }
  const int count = static_cast<int>(mesh_.indices.size());
  if (!BeginTrim(vertices_.data(), static_cast<int>(vertices_.size()), mesh_.indices.data(), count, textures_.ShapeOf(tex)))
    return;
  list_.Geometry(tex, kWhite, vertices_.data(), static_cast<int>(vertices_.size()), mesh_.indices.data(), count);
  EndTrim();
  ++stats_.graphics;
}

void SceneRenderer::FlushGlyphs() {
  for (size_t p = 0; p < pages_.size(); ++p) {
    PageBatch& b = pages_[p];
    if (b.indices.empty()) continue;
    list_.Geometry(atlas_.Page(static_cast<int>(p)), kWhite, b.vertices.data(), static_cast<int>(b.vertices.size()),
                   b.indices.data(), static_cast<int>(b.indices.size()));
    b.vertices.clear();
    b.indices.clear();
  }
}

void SceneRenderer::DrawText(const Text& t) {
  const RectTransform* rt = t.rectTransform();
  if (!rt || t.text.empty()) return;
  Vector3 ls = t.transform()->lossyScale();
  // Laid out and rasterised at the pixel size the target shows it at; the quads are in logical pixels.
  float scale = std::fabs(ls.y) * outputScale_;
  if (!(scale > 1e-4f)) return;
  float wanted = static_cast<float>(t.fontSize) * scale;
  if (!(wanted > 0)) return;
  int px = std::clamp(static_cast<int>(std::lround(std::min(wanted, 512.0f))), 1, 512);
  const std::vector<LaidGlyph>& glyphs = t.Layout(px, scale);
  if (glyphs.empty()) return;
  Rect r = rt->rect();
  const Matrix4x4& m = t.transform()->localToWorldMatrix();
  Color drawn = t.drawnColor();
  float groupAlpha = t.color.a > 0 ? drawn.a / t.color.a : 0;
  const Font* font = t.drawnFont();
  FontLibrary& lib = FontLibrary::Instance();
  const float inv = 1.0f / scale, page = static_cast<float>(atlas_.pageSize()), h = static_cast<float>(size_.y);
  const float pageH = static_cast<float>(atlas_.pageHeight());

  // Faces of the chain have their own ascents: glyphs from a fallback face sit on the first face's baseline.
  const float lineAscent = lib.Ascent(font, px);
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
      placer.Place(g.codePoint, g.x, ag.advance, static_cast<float>(ag.src.w), px, penX, markDrop);
      if (ag.page < 0) continue;
      float dy = lineAscent - static_cast<float>(TTF_FontAscent(face)) + markDrop;  // y grows downwards here
      if (static_cast<size_t>(ag.page) >= pages_.size()) pages_.resize(static_cast<size_t>(ag.page) + 1);
      PageBatch& b = pages_[static_cast<size_t>(ag.page)];
      Color c = effect ? *effect : g.color;
      c.a *= groupAlpha;
      SDL_Color col = ToSdl(c);
      float x0 = r.x + penX * inv + offset.x, y0 = r.yMax() - (g.lineTop + dy) * inv + offset.y;
      float x1 = x0 + static_cast<float>(ag.src.w) * inv, y1 = y0 - static_cast<float>(ag.src.h) * inv;
      float u0 = static_cast<float>(ag.src.x) / page, v0 = static_cast<float>(ag.src.y) / pageH;
      float u1 = static_cast<float>(ag.src.x + ag.src.w) / page, v1 = static_cast<float>(ag.src.y + ag.src.h) / pageH;
      int base = static_cast<int>(b.vertices.size());
      auto put = [&](float x, float y, float u, float v) {
        Vector3 p = m.MultiplyPoint(Vector3(x, y, 0));
        b.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, h - p.y}, col, SDL_FPoint{u, v}});
      };
      put(x0, y0, u0, v0);
      put(x1, y0, u1, v0);
      put(x1, y1, u1, v1);
      put(x0, y1, u0, v1);
      for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
      if (!effect) ++stats_.glyphs;
    }
    FlushGlyphs();
  };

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
  if (!cam) rasterPx *= std::fabs(ps.transform()->lossyScale().y);
  SDL_Texture* tex = ps.sprite ? textures_.Get(*ps.sprite, rasterPx, rasterPx) : textures_.White();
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
    float hw = size * 0.5f * (aspect >= 1 ? 1 : aspect), hh = size * 0.5f * (aspect >= 1 ? 1 / aspect : 1);
    float a = (p.rotation - camAngle) * Mathf::Deg2Rad;
    float ca = std::cos(a), sa = std::sin(a);
    SDL_Color col = ToSdl(p.color);
    int base = static_cast<int>(vertices_.size());
    const float corners[4][4] = {{-hw, -hh, 0, 1}, {hw, -hh, 1, 1}, {hw, hh, 1, 0}, {-hw, hh, 0, 0}};
    for (const auto& c : corners) {
      float x = sp.x + c[0] * ca - c[1] * sa, y = sp.y + c[0] * sa + c[1] * ca;
      vertices_.push_back(SDL_Vertex{SDL_FPoint{x, h - y}, col, SDL_FPoint{c[2], c[3]}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.particles;
  }
  if (indices_.empty()) return;
  list_.Geometry(tex, kWhite, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                 static_cast<int>(indices_.size()));
}

// ---------------------------------------------------------------- frame

void SceneRenderer::Draw(Scene& scene) {
  Record(scene);
  Finish(false);
}

Vector2Int SceneRenderer::targetSize() const {
  if (target_.x > 0 && target_.y > 0) return target_;
  return Vector2Int{static_cast<int>(std::lround(static_cast<float>(size_.x) * outputScale_)),
                    static_cast<int>(std::lround(static_cast<float>(size_.y) * outputScale_))};
}

FrameChange SceneRenderer::Compare() {
  list_.SetTextureGeneration(static_cast<uint64_t>(textures_.texturesDestroyed()));
  return list_.Compare();
}

ReplayResult SceneRenderer::Finish(bool damageOnly) {
  const ReplayResult r = list_.Replay(renderer_, damageOnly);
  const Vector2Int t = targetSize();
  stats_.pixels = r.pixels;
  stats_.screenPixels = static_cast<double>(t.x) * static_cast<double>(t.y);
  stats_.damaged = r.damaged;
  stats_.wholeFrame = r.whole;
  return r;
}

void SceneRenderer::FillRect(const SDL_FRect& r, Color colour) { list_.Fill(r, ToSdl(colour)); }

void SceneRenderer::Record(Scene& scene) {
  stats_ = RenderStats{};
  list_.Begin(targetSize(), outputScale_);
  clipOn_ = false;
  trimOn_ = false;
  atlas_.SetDrawnScale(outputScale_);
  textures_.SetReservedBytes(heldTextureBytes_ + static_cast<size_t>(atlas_.pageCount()) * atlas_.pageBytes());
  textures_.BeginFrame();
  FontLibrary::Instance().BeginFrame();
  SetClip(nullptr);
  Camera* cam = Camera::main();
  world_.clear();
  masks_.clear();
  CollectCanvases();
  // What lies under an opaque cover of the whole screen is not drawn (nor rasterised): the frames of a fade
  // from black show the cover and what is above it only.
  size_t afterCover = canvasItems_.size();
  while (afterCover > 0 && !CoversScreen(canvasItems_[afterCover - 1])) --afterCover;
  const bool covered = afterCover > 0;
  const size_t firstItem = covered ? afterCover - 1 : 0;  // the cover itself is drawn
  size_t firstWorld = 0;
  bool clear = !covered;
  if (cam && !covered) {
    WalkState st;
    walkIndex_ = 0;
    for (Transform* root : scene.roots()) CollectWorld(root->gameObject(), st);
    SortWorld();
    // Under an opaque backdrop over the whole screen neither the clear nor what is drawn before it shows.
    const size_t cover = WorldCover(*cam);
    if (cover < world_.size()) {
      firstWorld = cover;
      clear = false;
    }
  }
  if (clear) {
    Color bg = cam ? cam->backgroundColor : Color::black();
    list_.Clear(SDL_Color{Channel(bg.r), Channel(bg.g), Channel(bg.b), 255});
  }
  if (cam && !covered) DrawWorld(*cam, firstWorld, !clear);
  DrawCanvases(firstItem);
  ++framesDrawn_;
  if (framesDrawn_ == 1 && prefetch_) PrefetchScene(scene, cam);
}

size_t SceneRenderer::textureBytes() const {
  return textures_.textureBytes() + static_cast<size_t>(atlas_.pageCount()) * atlas_.pageBytes() + heldTextureBytes_;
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

void SceneRenderer::DrawLabel(std::string_view text, float x, float y, int pixelSize, Color color) {
  const Font* font = Font::Default();
  FontLibrary& lib = FontLibrary::Instance();
  const float page = static_cast<float>(atlas_.pageSize()), pageH = static_cast<float>(atlas_.pageHeight());
  SDL_Color col = ToSdl(color);
  float pen = x;
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = NextCodePoint(text, i);
    TTF_Font* face = lib.FaceFor(font, pixelSize, cp);
    if (!face) continue;
    const AtlasGlyph& ag = atlas_.Get(face, pixelSize, cp);
    if (ag.page >= 0) {
      if (static_cast<size_t>(ag.page) >= pages_.size()) pages_.resize(static_cast<size_t>(ag.page) + 1);
      PageBatch& b = pages_[static_cast<size_t>(ag.page)];
      float x1 = pen + static_cast<float>(ag.src.w), y1 = y + static_cast<float>(ag.src.h);
      float u0 = static_cast<float>(ag.src.x) / page, v0 = static_cast<float>(ag.src.y) / pageH;
      float u1 = static_cast<float>(ag.src.x + ag.src.w) / page, v1 = static_cast<float>(ag.src.y + ag.src.h) / pageH;
      int base = static_cast<int>(b.vertices.size());
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{pen, y}, col, SDL_FPoint{u0, v0}});
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{x1, y}, col, SDL_FPoint{u1, v0}});
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{x1, y1}, col, SDL_FPoint{u1, v1}});
      b.vertices.push_back(SDL_Vertex{SDL_FPoint{pen, y1}, col, SDL_FPoint{u0, v1}});
      for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
    }
    pen += ag.advance;
  }
  FlushGlyphs();
}

}  // namespace hoist::backend
