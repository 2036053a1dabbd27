/*
 * Records a frame's 2D draws in target pixels, works out which parts of the target differ from the
 * frame before, and replays the draws through SDL. A frame runs from Begin through the draw calls,
 * each of which passes AddCmd for its clip, bounds and hash, to Compare, which pairs the hashes
 * with the remembered ones and leaves the changed rectangles in damage_. Replay then draws either
 * everything or only what touches those rectangles, so a damage replay depends on the Compare
 * before it. Remember comes after Compare, because it overwrites the hashes and bounds Compare
 * reads. A run of full-width backdrop draws is composed once into a narrow texture and stretched
 * over the target while its key stays the same.
 */
#include "engine/backend/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hoist::backend {

// Boxes that do not meet give an inverted box (x1 below x0), not a zeroed one, so test the result
// with empty() before using its sides.
PixelBox PixelBox::Intersect(const PixelBox& o) const {
  return PixelBox{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// An empty box is left out rather than stretching the result to its coordinates. The result is the
// bounding box of both, so it can hold pixels that neither had.
PixelBox PixelBox::Union(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return PixelBox{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

// A 64-bit hash of the words of a draw: strong enough that two different draws never pass for the same.
struct Hasher {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  // The rotation and multiplication after each word make the order count: the same words in
  // another order give another hash.
  void Word(uint64_t w) {
    h ^= w * 0xbf58476d1ce4e5b9ull;
    h = (h << 31 | h >> 33) * 0x94d049bb133111ebull;
  }
  // Takes eight bytes at a time, through memcpy so that the data needs no alignment. The last 0 to
  // 7 bytes are padded with zeros and their count goes in the top byte: 12 bytes make one full
  // word and a tail of 4 bytes marked with 4.
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
      p += 8;
      n -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    Word(tail ^ (static_cast<uint64_t>(n) << 56));
  }
  void Float(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Word(u);
  }
  // Each coordinate passes through uint32_t first, otherwise the sign bits of a negative one would
  // spill over its neighbour in the upper half.
  void Box(const PixelBox& b) {
    Word(static_cast<uint32_t>(b.x0) | static_cast<uint64_t>(static_cast<uint32_t>(b.y0)) << 32);
    Word(static_cast<uint32_t>(b.x1) | static_cast<uint64_t>(static_cast<uint32_t>(b.y1)) << 32);
  }
};

uint32_t Pack(SDL_Color c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
         static_cast<uint32_t>(c.a) << 24;
}

// The clamp comes before the cast because converting a float beyond the range of int is undefined.
int FloorPx(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); }
int CeilPx(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); }

// The area of triangle (a, b, c) inside box: its area times the share of its bounding box inside the box
// (exact for the upright rectangles most draws are made of).
double ClippedArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const PixelBox& box) {
  // Half the cross product of two edges; fabs makes the winding irrelevant. Doubles keep precision
  // for large coordinates.
  double area = std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                          (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y)) / 2;
  // Written as a negated test so that a NaN area also gives 0.
  if (!(area > 0)) return 0;
  float bx0 = std::min({a.x, b.x, c.x}), bx1 = std::max({a.x, b.x, c.x});
  float by0 = std::min({a.y, b.y, c.y}), by1 = std::max({a.y, b.y, c.y});
  double w = std::min(static_cast<double>(bx1), static_cast<double>(box.x1)) - std::max(static_cast<double>(bx0), static_cast<double>(box.x0));
  double h = std::min(static_cast<double>(by1), static_cast<double>(box.y1)) - std::max(static_cast<double>(by0), static_cast<double>(box.y0));
  if (!(w > 0) || !(h > 0)) return 0;
  // For (0,0), (10,0), (10,10) and a box over the left half, the area is 50 and the share 50/100,
  // giving 25. The other triangle of that square gives 25 too, and the sum of 50 is exact although
  // neither part is.
  double whole = (static_cast<double>(bx1) - bx0) * (static_cast<double>(by1) - by0);
  return whole > 0 ? area * (w * h) / whole : 0;
}

SDL_Rect ToSdl(const PixelBox& b) { return SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

// Two triangles that share the diagonal 0-2, so a quad's corners must come in order around its
// edge.
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// The texture belongs to this list. SDL frees a renderer's textures along with the renderer, so
// the list has to go first.
DrawList::~DrawList() {
  if (rows_) SDL_DestroyTexture(rows_);
}

// Starts an empty frame with no clip but keeps what Remember stored and the composed rows, which
// outlive the frame. A scale that is zero, negative or NaN becomes 1.
void DrawList::Begin(Vector2Int target, float scale) {
  target_ = target;
  scale_ = scale > 0 ? scale : 1;
  clipped_ = false;
  cmds_.clear();
  vertices_.clear();
  indices_.clear();
}

// Takes the clip in unscaled units and applies to draws recorded after it. Null turns clipping
// off, whereas a rectangle without area keeps it on with an empty box, so that AddCmd drops the
// draws that follow.
void DrawList::SetClip(const SDL_Rect* r) {
  if (!r) {
    clipped_ = false;
    return;
  }
  clipped_ = true;
  if (r->w <= 0 || r->h <= 0) {
    clip_ = PixelBox{};
    return;
  }
  const float s = scale_;
  // Rounds outwards so that partly covered pixels stay in: at scale 1.5, x = 1 and w = 2 run from
  // 1.5 to 4.5 and become 1 to 5.
  clip_ = PixelBox{FloorPx(static_cast<float>(r->x) * s), FloorPx(static_cast<float>(r->y) * s),
                   CeilPx(static_cast<float>(r->x + r->w) * s), CeilPx(static_cast<float>(r->y + r->h) * s)};
}

// Expects a rectangle already scaled to target pixels.
PixelBox DrawList::FillBox(const SDL_FRect& d) {
  return PixelBox{FloorPx(d.x), FloorPx(d.y), CeilPx(d.x + d.w), CeilPx(d.y + d.h)};
}

// Completes a command with its clip, bounds and hash and stores it. Returns false, storing
// nothing, when no pixel of the target can be touched; the caller must then take back the vertices
// and indices it appended. Those must be in place before the call, since bounds and hash are read
// from them.
bool DrawList::AddCmd(Cmd& c) {
  const PixelBox screen{0, 0, target_.x, target_.y};
  c.clipped = clipped_;
  c.clip = clipped_ ? clip_.Intersect(screen) : screen;
  PixelBox box = screen;
  if (c.kind == Kind::Fill) {
    box = FillBox(c.dst);
  } else if (c.kind != Kind::Clear) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = c.v0; i < c.v0 + c.vn; ++i) {
      const SDL_FPoint p = vertices_[static_cast<size_t>(i)].position;
      if (!(p.x == p.x) || !(p.y == p.y)) continue;  // NaN: SDL draws nothing of that triangle
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // A pixel more each side than the vertices reach: the rasteriser's rounding never goes past it.
    box = x1 >= x0 ? PixelBox{FloorPx(x0) - 1, FloorPx(y0) - 1, CeilPx(x1) + 1, CeilPx(y1) + 1} : PixelBox{};
  }
  // The clear ignores the clip, as SDL's does.
  c.bounds = c.kind == Kind::Clear ? screen : box.Intersect(c.clip);
  if (c.bounds.empty()) return false;
  Hasher h;
  h.Word(static_cast<uint64_t>(c.kind) | static_cast<uint64_t>(c.blend) << 8 | static_cast<uint64_t>(Pack(c.colour)) << 32);
  // The texture counts by its address, so new texels in the same texture leave the hash as it was.
  h.Word(reinterpret_cast<uintptr_t>(c.texture));
  h.Word(c.clipped);
  if (c.clipped) h.Box(c.clip);
  if (c.kind == Kind::Fill || c.kind == Kind::Copy) {
    h.Bytes(&c.dst, sizeof c.dst);
    h.Bytes(&c.centre, sizeof c.centre);
    h.Bytes(&c.angle, sizeof c.angle);
    h.Word(static_cast<uint64_t>(c.flip));
  }
  if (c.kind == Kind::Geometry) {
    h.Bytes(vertices_.data() + c.v0, static_cast<size_t>(c.vn) * sizeof(SDL_Vertex));
    // Indices count from the draw's own first vertex, so a mesh hashes the same wherever it lands
    // in the shared arrays.
    h.Bytes(indices_.data() + c.i0, static_cast<size_t>(c.in) * sizeof(int));
  }
  c.hash = h.h;
  cmds_.push_back(c);
  return true;
}

void DrawList::Clear(SDL_Color colour) {
  Cmd c{};
  c.kind = Kind::Clear;
  c.blend = SDL_BLENDMODE_NONE;
  c.colour = colour;
  AddCmd(c);
}

void DrawList::Fill(const SDL_FRect& r, SDL_Color colour) {
  Cmd c{};
  c.kind = Kind::Fill;
  c.blend = SDL_BLENDMODE_BLEND;
  c.colour = colour;
  c.dst = SDL_FRect{r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
  AddCmd(c);
}

// SDL draws from dst, angle and centre, while bounds, pixel counts and the flat-run test use the
// quad, so both must describe the same place. Scaling applies to positions only, not to the angle
// or the texture coordinates.
void DrawList::Copy(SDL_Texture* texture, SDL_Color mod, SDL_BlendMode blend, const SDL_FRect& dst, double angle,
                    SDL_FPoint centre, int flip, const SDL_Vertex (&quad)[4], bool flatRows) {
  if (!texture) return;
  Cmd c{};
  c.kind = Kind::Copy;
  c.texture = texture;
  c.flatRows = flatRows;
  c.colour = mod;
  c.blend = blend;
  const float s = scale_;
  c.dst = SDL_FRect{dst.x * s, dst.y * s, dst.w * s, dst.h * s};
  c.centre = SDL_FPoint{centre.x * s, centre.y * s};
  c.angle = angle;
  c.flip = flip;
  c.v0 = static_cast<int>(vertices_.size());
  c.vn = 4;
  for (const SDL_Vertex& v : quad)
    vertices_.push_back(SDL_Vertex{SDL_FPoint{v.position.x * s, v.position.y * s}, v.color, v.tex_coord});
  // The four vertices are the last in the array, so cutting back to v0 removes just them.
  if (!AddCmd(c)) vertices_.resize(static_cast<size_t>(c.v0));
}

// Copies the caller's vertices and indices, so the arrays passed in need not outlive the call. The
// indices stay relative to v, because Execute hands SDL a pointer to the draw's first vertex.
void DrawList::Geometry(SDL_Texture* texture, SDL_Color mod, const SDL_Vertex* v, int vertexCount, const int* idx,
                        int indexCount) {
  if (!texture || vertexCount <= 0 || indexCount <= 0) return;
  Cmd c{};
  c.kind = Kind::Geometry;
  c.texture = texture;
  c.colour = mod;
  c.blend = SDL_BLENDMODE_BLEND;
  c.v0 = static_cast<int>(vertices_.size());
  c.vn = vertexCount;
  c.i0 = static_cast<int>(indices_.size());
  c.in = indexCount;
  const float s = scale_;
  if (s == 1) {
    vertices_.insert(vertices_.end(), v, v + vertexCount);
  } else {
    for (int i = 0; i < vertexCount; ++i)
      vertices_.push_back(SDL_Vertex{SDL_FPoint{v[i].position.x * s, v[i].position.y * s}, v[i].color, v[i].tex_coord});
  }
  indices_.insert(indices_.end(), idx, idx + indexCount);
  if (!AddCmd(c)) {
    vertices_.resize(static_cast<size_t>(c.v0));
    indices_.resize(static_cast<size_t>(c.i0));
  }
}

// Estimates the pixels a draw writes inside the box, for the counts in the results. Overlapping
// triangles count each time, and callers cut the box to the draw's clip first.
double DrawList::Pixels(const Cmd& c, const PixelBox& box) const {
  switch (c.kind) {
    case Kind::Clear:
      return box.area();
    case Kind::Fill:
      return FillBox(c.dst).Intersect(box).area();
    case Kind::Copy: {
      const SDL_Vertex* q = vertices_.data() + c.v0;
      double sum = 0;
      for (int i = 0; i < 6; i += 3) sum += ClippedArea(q[kQuad[i]].position, q[kQuad[i + 1]].position, q[kQuad[i + 2]].position, box);
      return sum;
    }
    case Kind::Geometry: {
      const SDL_Vertex* v = vertices_.data() + c.v0;
      const int* idx = indices_.data() + c.i0;
      double sum = 0;
      // The bound i + 2 leaves out an incomplete triangle at the end of the indices.
      for (int i = 0; i + 2 < c.in; i += 3) sum += ClippedArea(v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position, box);
      return sum;
    }
  }
  return 0;
}

// Issues one draw. clipSet and clipNow mirror the renderer's clip from call to call so that SDL is
// told only of changes; the caller must start with the renderer unclipped and clipSet false, or
// the first draws run under a stale clip.
void DrawList::Execute(SDL_Renderer* r, const Cmd& c, const PixelBox* within, bool& clipSet, PixelBox& clipNow) {
  if (c.kind == Kind::Clear && !within) {  // the whole target, whatever the clip
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return;
  }
  // The clip in force: the draw's own, inside the damage rectangle when drawing changes only.
  const bool wantClip = c.clipped || within;
  PixelBox want = c.clipped ? c.clip : PixelBox{0, 0, target_.x, target_.y};
  if (within) want = want.Intersect(*within);
  // clipNow is read only when a clip is both wanted and set, so it needs no meaningful value
  // before the first one.
  if (wantClip != clipSet || (wantClip && (want.x0 != clipNow.x0 || want.y0 != clipNow.y0 || want.x1 != clipNow.x1 || want.y1 != clipNow.y1))) {
    if (wantClip) {
      SDL_Rect sr = ToSdl(want);
      SDL_RenderSetClipRect(r, &sr);
    } else {
      SDL_RenderSetClipRect(r, nullptr);
    }
    clipSet = wantClip;
    clipNow = want;
  }
  switch (c.kind) {
    case Kind::Clear:
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
      {
        // SDL's clear ignores the clip: a rectangle of the colour, written as it is.
        SDL_Rect sr = ToSdl(want);
        SDL_RenderFillRect(r, &sr);
      }
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      break;
    case Kind::Fill:
      SDL_SetRenderDrawBlendMode(r, c.blend);
      SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
      SDL_RenderFillRectF(r, &c.dst);
      break;
    case Kind::Copy:
      // Colour and alpha stay with the texture in SDL, so each draw sets them again in case
      // another draw of the same texture left different ones.
      SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
      SDL_SetTextureAlphaMod(c.texture, c.colour.a);
      if (c.blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_RenderCopyExF(r, c.texture, nullptr, &c.dst, c.angle, &c.centre, static_cast<SDL_RendererFlip>(c.flip));
      // Textures rest in BLEND mode between draws. Geometry sets no texture blend mode of its own
      // and would inherit whatever was left here.
      if (c.blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      break;
    case Kind::Geometry:
      SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
      SDL_SetTextureAlphaMod(c.texture, c.colour.a);
      SDL_RenderGeometry(r, c.texture, vertices_.data() + c.v0, c.vn, indices_.data() + c.i0, c.in);
      break;
  }
}

// Fills damage_ with the areas where the two frames differ. Draws are paired by hash through two
// sorted lists; whatever finds no partner adds its bounds, from this frame because it must appear
// and from the last because what lies beneath it must be drawn again.
void DrawList::ComputeDamage() {
  damage_.clear();
  const size_t n = cmds_.size(), m = previousHash_.size();
  // The same draws in the same order: nothing to draw (the steady frames of a still screen).
  bool same = n == m;
  for (size_t i = 0; same && i < n; ++i) same = cmds_[i].hash == previousHash_[i];
  // Leaves damage_ empty, which Compare reports as an unchanged frame.
  if (same) return;

  keysNow_.resize(n);
  for (size_t i = 0; i < n; ++i) keysNow_[i] = Key{cmds_[i].hash, static_cast<int>(i)};
  keysBefore_.resize(m);
  for (size_t i = 0; i < m; ++i) keysBefore_[i] = Key{previousHash_[i], static_cast<int>(i)};
  // The index breaks ties, so equal hashes stay in drawing order and can pair up k-th with k-th.
  auto byHash = [](const Key& a, const Key& b) { return a.hash != b.hash ? a.hash < b.hash : a.index < b.index; };
  std::sort(keysNow_.begin(), keysNow_.end(), byHash);
  std::sort(keysBefore_.begin(), keysBefore_.end(), byHash);
  matchOf_.assign(n, -1);
  beforeMatched_.assign(m, 0);
  // Equal draws pair up in the order they come (the k-th copy of a draw with the k-th copy before).
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (keysNow_[i].hash < keysBefore_[j].hash) {
      ++i;
    } else if (keysBefore_[j].hash < keysNow_[i].hash) {
      ++j;
    } else {
      matchOf_[static_cast<size_t>(keysNow_[i].index)] = keysBefore_[j].index;
      beforeMatched_[static_cast<size_t>(keysBefore_[j].index)] = 1;
      ++i;
      ++j;
    }
  }
  // Kept pairs must stand in the same order in both frames; a draw that moved in the order is damage.
  int last = -1;
  // If A B C becomes C A B, the partners are 2, 0, 1: C is kept and raises last to 2, then A and B
  // fall below it and become damage.
  for (size_t i = 0; i < n; ++i) {
    const int p = matchOf_[i];
    if (p < 0) continue;
    if (p > last) {
      last = p;
    } else {
      matchOf_[i] = -1;
      // Both sides lose the match so that the old and the new bounds are both added.
      beforeMatched_[static_cast<size_t>(p)] = 0;
    }
  }
  auto add = [this](PixelBox b) {
    if (b.empty()) return;
    // Boxes that touch or nearly touch become one; past the limit, the box joins the rectangle it grows least.
    constexpr int kNear = 8;
    // Starts over after each merge, since the grown box may now reach others it missed. Every
    // merge removes a box from the list, so the loop ends.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t k = 0; k < damage_.size(); ++k) {
        const PixelBox& d = damage_[k];
        // Widening by 8 joins boxes with a small gap: one ending at x = 10 reaches to 18 and takes
        // in one starting at 17, if they also meet vertically.
        if (!PixelBox{d.x0 - kNear, d.y0 - kNear, d.x1 + kNear, d.y1 + kNear}.Intersect(b).empty()) {
          b = b.Union(d);
          damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(k));
          merged = true;
          break;
        }
      }
      // Joining a box here frees a place, so the push below never takes the list past
      // kMaxRectangles.
      if (!merged && damage_.size() >= static_cast<size_t>(kMaxRectangles)) {
        size_t best = 0;
        double grow = 1e300;
        for (size_t k = 0; k < damage_.size(); ++k) {
          double g = damage_[k].Union(b).area() - damage_[k].area();
          if (g < grow) {
            grow = g;
            best = k;
          }
        }
        b = b.Union(damage_[best]);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(best));
        merged = true;
      }
    }
    // By now b is clear of every box in the list, so the rectangles do not overlap and no area is
    // counted twice.
    damage_.push_back(b);
  };
  for (size_t i = 0; i < n; ++i)
    if (matchOf_[i] < 0) add(cmds_[i].bounds);
  for (size_t j = 0; j < m; ++j)
    if (!beforeMatched_[j]) add(previousBounds_[j]);
  const PixelBox screen{0, 0, target_.x, target_.y};
  for (PixelBox& d : damage_) d = d.Intersect(screen);
  damage_.erase(std::remove_if(damage_.begin(), damage_.end(), [](const PixelBox& d) { return d.empty(); }), damage_.end());
}

// Sets damage_ for Replay and returns the cost of a whole replay beside that of a partial one. An
// unchanged frame returns early with its damage counts untouched.
FrameChange DrawList::Compare() {
  FrameChange out;
  const PixelBox screen{0, 0, target_.x, target_.y};
  for (const Cmd& c : cmds_) out.wholePixels += Pixels(c, c.kind == Kind::Clear ? screen : c.clip);
  // Without a remembered frame of the same size and generation the old hashes say nothing about
  // the target, so all of it is damage.
  if (!havePrevious_ || previousTarget_.x != target_.x || previousTarget_.y != target_.y || previousGeneration_ != generation_) {
    damage_.assign(1, screen);
  } else {
    ComputeDamage();
    if (damage_.empty()) {
      out.same = true;
      return out;
    }
  }
  out.rectangles = static_cast<int>(damage_.size());
  for (const PixelBox& d : damage_) {
    out.damageArea += d.area();
    for (const Cmd& c : cmds_)
      if (!c.bounds.Intersect(d).empty()) out.damagePixels += Pixels(c, (c.clipped ? c.clip : screen).Intersect(d));
  }
  return out;
}

// Looks for an opaque backdrop followed directly by blended flat draws and gives their range as
// [begin, end). The first unblended Copy decides: if it does not qualify, no later one is tried.
bool DrawList::FindFlatRun(size_t& begin, size_t& end) const {
  const float w = static_cast<float>(target_.x), h = static_cast<float>(target_.y);
  // Upright, unclipped, over the whole width (and, for the backdrop, the whole height): then every column
  // of the target is made of the same rows.
  auto spans = [&](const Cmd& c, bool allHeight) {
    if (c.kind != Kind::Copy || !c.flatRows || c.clipped || c.angle != 0) return false;
    const SDL_Vertex* q = vertices_.data() + c.v0;
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, q[i].position.x);
      x1 = std::max(x1, q[i].position.x);
      y0 = std::min(y0, q[i].position.y);
      y1 = std::max(y1, q[i].position.y);
    }
    return x0 <= 0 && x1 >= w && (!allHeight || (y0 <= 0 && y1 >= h));
  };
  for (size_t i = 0; i < cmds_.size(); ++i) {
    const Cmd& c = cmds_[i];
    if (c.kind != Kind::Copy || c.blend != SDL_BLENDMODE_NONE) continue;
    if (!spans(c, true)) return false;
    size_t j = i + 1;
    while (j < cmds_.size() && cmds_[j].blend == SDL_BLENDMODE_BLEND && spans(cmds_[j], false)) ++j;
    // A backdrop alone is not worth it, as stretching the rows costs a full-target copy as well.
    if (j - i < 2) return false;
    begin = i;
    end = j;
    return true;
  }
  return false;
}

// Draws the run into a texture kRowsWidth wide and as high as the target, or keeps the one it has
// when the key matches. False means the rows cannot be used and the caller must issue the draws
// itself. Only a fresh composition adds to pixels.
bool DrawList::ComposeRows(SDL_Renderer* r, size_t begin, size_t end, double& pixels) {
  if (rows_ && (rowsRenderer_ != r || rowsHeight_ != target_.y)) {
    SDL_DestroyTexture(rows_);
    rows_ = nullptr;
  }
  Hasher key;
  key.Word(static_cast<uint64_t>(target_.y) | static_cast<uint64_t>(target_.x) << 32);
  key.Word(generation_);
  for (size_t k = begin; k < end; ++k) key.Word(cmds_[k].hash);
  if (rows_ && rowsHeld_ && key.h == rowsKey_) return true;
  if (!rows_) {
    rows_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kRowsWidth, target_.y);
    if (!rows_) return false;
    rowsRenderer_ = r;
    rowsHeight_ = target_.y;
    // Spread sideways texel for texel: every texel of a row is the same, and no filter mixes in another row.
    SDL_SetTextureScaleMode(rows_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(rows_, SDL_BLENDMODE_NONE);
  }
  // Viewport and scale are saved because switching the render target disturbs them. The clip is
  // not saved; Replay clears it afterwards.
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_Rect viewport;
  SDL_RenderGetViewport(r, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  if (SDL_SetRenderTarget(r, rows_) != 0) return false;
  SDL_RenderSetClipRect(r, nullptr);
  // The same draws, at the same vertices: the column is the target's first columns, as they would be.
  bool clipSet = false;
  PixelBox clipNow;
  for (size_t k = begin; k < end; ++k) {
    Execute(r, cmds_[k], nullptr, clipSet, clipNow);
    pixels += static_cast<double>(kRowsWidth) * target_.y;
  }
  SDL_SetRenderTarget(r, previous);
  // The scale goes back before the viewport, because SDL reads the viewport in units of the
  // current scale.
  SDL_RenderSetScale(r, sx, sy);
  SDL_RenderSetViewport(r, &viewport);
  rowsKey_ = key.h;
  rowsHeld_ = true;
  return true;
}

// Stretches the narrow column over the whole target, cut to the damage rectangle when there is
// one. The command is never stored and has no vertices, which Execute does not need for a Copy.
void DrawList::SpreadRows(SDL_Renderer* r, const PixelBox* within, bool& clipSet, PixelBox& clipNow) {
  Cmd c{};
  c.kind = Kind::Copy;
  c.texture = rows_;
  c.colour = SDL_Color{255, 255, 255, 255};
  c.blend = SDL_BLENDMODE_NONE;
  c.dst = SDL_FRect{0, 0, static_cast<float>(target_.x), static_cast<float>(target_.y)};
  Execute(r, c, within, clipSet, clipNow);
}

// With damageOnly the target must still hold the remembered frame, since pixels outside damage_
// are left alone. The rows are composed first, before the clip is reset and any drawing to the
// target begins.
ReplayResult DrawList::Replay(SDL_Renderer* r, bool damageOnly) {
  ReplayResult out;
  const PixelBox screen{0, 0, target_.x, target_.y};
  size_t flatBegin = 0, flatEnd = 0;
  // On failure both ends become 0, the empty range that makes the loops below issue every draw
  // singly.
  if (FindFlatRun(flatBegin, flatEnd) && !ComposeRows(r, flatBegin, flatEnd, out.pixels)) flatBegin = flatEnd = 0;
  bool clipSet = false;
  PixelBox clipNow;
  SDL_RenderSetClipRect(r, nullptr);
  if (damageOnly) {
    for (const PixelBox& d : damage_) {
      out.damaged += d.area();
      // Each rectangle gets all the draws that touch it, in recorded order, so blending builds up
      // from the bottom as in a whole replay.
      for (size_t k = 0; k < cmds_.size(); ++k) {
        if (k == flatBegin && flatEnd > flatBegin) {
          SpreadRows(r, &d, clipSet, clipNow);
          out.pixels += screen.Intersect(d).area();
          // The loop's increment then lands on the first draw after the run: for a run of 2 to 5,
          // k becomes 4 and continues at 5.
          k = flatEnd - 1;
          continue;
        }
        const Cmd& c = cmds_[k];
        if (c.bounds.Intersect(d).empty()) continue;
        Execute(r, c, &d, clipSet, clipNow);
        out.pixels += Pixels(c, (c.clipped ? c.clip : screen).Intersect(d));
      }
    }
  } else {
    for (size_t k = 0; k < cmds_.size(); ++k) {
      if (k == flatBegin && flatEnd > flatBegin) {
        SpreadRows(r, nullptr, clipSet, clipNow);
        out.pixels += screen.area();
        k = flatEnd - 1;
        continue;
      }
      const Cmd& c = cmds_[k];
      Execute(r, c, nullptr, clipSet, clipNow);
      out.pixels += Pixels(c, c.kind == Kind::Clear ? screen : c.clip);
    }
    out.whole = true;
    out.damaged = screen.area();
  }
  if (clipSet) SDL_RenderSetClipRect(r, nullptr);
  return out;
}

// Makes the current commands the base for the next Compare. Call it once the target shows this
// frame; before Compare, it would set the frame against itself and find no change.
void DrawList::Remember() {
  previousHash_.resize(cmds_.size());
  previousBounds_.resize(cmds_.size());
  for (size_t i = 0; i < cmds_.size(); ++i) {
    previousHash_[i] = cmds_[i].hash;
    previousBounds_[i] = cmds_[i].bounds;
  }
  havePrevious_ = true;
  previousTarget_ = target_;
  previousGeneration_ = generation_;
}

}  // namespace hoist::backend
